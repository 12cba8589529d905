// The program's embedded pictures: each file decoded once and each stretched copy made once,
// both kept within a budget of bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "budget_cache.h"

namespace forms {

class Runtime;

class PictureCache {
public:
    // Each many times what the game's window shows: its pictures decoded take under 3 MiB, and
    // stretched to their places under 1 MiB. A screenful of picture, 4096 x 2160, fits in either.
    static constexpr std::size_t decodedBudget = std::size_t{64} << 20;
    static constexpr std::size_t stretchedBudget = std::size_t{64} << 20;

    explicit PictureCache(const Runtime& runtime, std::size_t decoded = decodedBudget,
                          std::size_t stretched = stretchedBudget)
        : runtime_(runtime), decoded_(decoded), stretched_(stretched) {}

    // The picture file as decoded; a null image when the name is unknown or undecodable.
    QImage image(const std::string& name);

    // The parts of the picture stretched to size, smoothly, that together cover `shows` (in the
    // stretched picture's pixels), each with where it stands in the stretched picture. The
    // whole stretched copy, kept, when it is kept already, or when it is no larger than a screen
    // and small or a good part of it shows; otherwise a piece for each rectangle of `shows`,
    // made afresh each time. Empty when there is no picture or none of it shows.
    struct Stretched {
        QPixmap pixmap;
        QPoint at;
    };
    std::vector<Stretched> scaled(const std::string& name, QSize size, const QRegion& shows);

    // What each store holds now.
    std::size_t decodedBytes() const { return decoded_.bytes(); }
    std::size_t stretchedBytes() const { return stretched_.bytes(); }

private:
    QPixmap stretched(const std::string& name, QSize size);

    const Runtime& runtime_;
    BudgetCache<std::string, QImage> decoded_;
    BudgetCache<std::tuple<std::string, int, int>, QPixmap> stretched_;
};

// The bytes of an embedded file, shared, not copied.
QByteArray bytesOf(std::string_view data);

// A picture file decoded as the format its first bytes name (bitmap, icon or cursor); a null
// image for anything else. Naming the format spares Qt from loading every image plugin to ask.
QImage decodePicture(std::string_view file);

}  // namespace forms
