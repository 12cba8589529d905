// The title bar the window draws itself where the window system leaves that to the window (a
// Wayland compositor may): the window's icon and title, and the one button the form allows,
// close. Dragging it moves the window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

namespace forms {

class TitleBar : public QWidget {
public:
    static constexpr int barHeight = 30;

    // A bar across the top of the window; it follows the window's title, icon and activation.
    explicit TitleBar(QWidget& window);

    // Where the close button is, in the bar.
    QRect closeButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool closing_ = false;             // the close button is held down
    std::optional<QPoint> pressedAt_;  // where the bar, not the button, was pressed
};

}  // namespace forms
