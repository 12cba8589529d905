#include "title_bar.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWindow>

namespace forms {
namespace {

constexpr int buttonSide = 18;
constexpr int rightMargin = 8;
constexpr int spacing = 5;
constexpr int iconSide = 22;

}  // namespace

TitleBar::TitleBar(QWidget& window) : QWidget(&window) {
    window.installEventFilter(this);
}

QRect TitleBar::closeButton() const {
    return {width() - rightMargin - buttonSide, (barHeight - buttonSide) / 2, buttonSide,
            buttonSide};
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Active, QPalette::Window));
    const bool active = window()->isActiveWindow();
    const QColor ink =
        colours.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);

    int left = spacing;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(left, (barHeight - iconSide) / 2, iconSide, iconSide));
        left += iconSide + spacing;
    }
    // Centred in the bar, and cut short where it would run under the icon or the button.
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(ink);
    const QRect room(left, 0, closeButton().left() - spacing - left, barHeight);
    const QFontMetrics metrics(font);
    const QString title = metrics.elidedText(window()->windowTitle(), Qt::ElideRight, room.width());
    QRect text = metrics.boundingRect(title);
    text.moveCenter(rect().center());
    text.moveLeft(qBound(room.left(), text.left(), qMax(room.left(), room.right() - text.width())));
    painter.drawText(text, Qt::AlignCenter, title);

    // A cross.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2));
    const QRectF button(closeButton());
    const qreal half = button.height() / 2.3 / 2;
    const QPointF centre = button.center();
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    closing_ = closeButton().contains(at);
    if (!closing_) pressedAt_ = at;
}

// The compositor moves the window only once the pointer is dragged: a move asked for at the
// press could reach the compositor after a quick click's release, and it would then carry
// the window along with the pointer until the next press.
void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint dragged = event->position().toPoint() - *pressedAt_;
    if (dragged.manhattanLength() < QApplication::startDragDistance()) return;
    pressedAt_.reset();
    if (window()->windowHandle() != nullptr) window()->windowHandle()->startSystemMove();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool close = closing_ && closeButton().contains(event->position().toPoint());
    closing_ = false;
    pressedAt_.reset();
    // As the window system's close: the window is asked, and may refuse.
    if (close) window()->close();
}

}  // namespace forms
