// A container's surface: the form's client area or a frame.
//
// It paints the container's labels, pictures and lines, back first; buttons and frames are
// child widgets and so stand in front of all of them.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

#include "control.h"
#include "picture_cache.h"

namespace forms {

class Surface : public QWidget {
public:
    Surface(const Control& container, PictureCache& pictures, QWidget* parent);

    const Control& container() const { return container_; }

    // Whether the surface paints this control itself, rather than showing a widget for it.
    static bool paints(const Control& control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A control that may show in the region being painted.
    struct Shown {
        const Control* control;
        QRect place;    // where it stands
        QRect covered;  // the pixels it may paint
        bool opaque;    // it paints every pixel of its place
        // An image's picture as stretched to its place, whole or the pieces that show.
        std::vector<PictureCache::Stretched> picture;
    };

    // The controls that may show in the region, back first, without their pictures.
    std::vector<Shown> inRegion(const QRect& bounds);
    // Front first, the pictures of the images that show, each asked for only what shows of it
    // past the opaque controls in front; an image that does not show at all is left out. A
    // picture kept whole is taken as it is, with no regions worked out, as the game's repaints
    // are to be quick.
    void takePictures(std::vector<Shown>& shown, const QRegion& region);

    void paintFrame(QPainter& painter) const;
    void paintControl(QPainter& painter, const Shown& item) const;

    const Control& container_;
    PictureCache& pictures_;
};

}  // namespace forms
