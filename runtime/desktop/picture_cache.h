// The program's embedded pictures, decoded and stretched as seldom as may be, and kept within
// budgets of bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

    // The picture file as decoded; a null image when the name is unknown or undecodable. It is
    // kept from the second time it is asked for: a picture only ever stretched to one size, as
    // the game's title, needs no decoded copy once its stretched one is made.
    QImage image(const std::string& name) { return decoded(name, 0, false); }

    // The parts of the picture stretched to size, smoothly, that together cover `shows` (in the
    // stretched picture's pixels), each with where it stands in the stretched picture. The
    // whole stretched copy, kept, when it is kept already, or when it is no larger than a screen
    // and small or a good part of it shows; otherwise a piece for each rectangle of `shows`,
    // made afresh each time. Empty when there is no picture or none of it shows.
    struct Stretched {
        QPixmap pixmap;
        QPoint at;  // where the pixmap stands in the stretched picture
    };
    std::vector<Stretched> scaled(const std::string& name, QSize size, const QRegion& shows);

    // The whole stretched copy, when one is kept; null otherwise.
    const QPixmap* kept(const std::string& name, QSize size) {
        return stretched_.find({name, size.width(), size.height()});
    }

    // What each store holds now.
    std::size_t decodedBytes() const { return decoded_.bytes(); }
    std::size_t stretchedBytes() const { return stretched_.bytes(); }

private:
    // The file decoded, or that halved so many times over.
    QImage decoded(const std::string& name, int halvings, bool keep);
    // What a copy of that size is stretched from.
    QImage sourceFor(const std::string& name, QSize size);
    QPixmap stretched(const std::string& name, QSize size);

    const Runtime& runtime_;
    BudgetCache<std::pair<std::string, int>, QImage> decoded_;
    std::map<std::string, QSize, std::less<>> decodedSizes_;  // of each file decoded before
    BudgetCache<std::tuple<std::string, int, int>, QPixmap> stretched_;
};

// The bytes of an embedded file, shared, not copied.
QByteArray bytesOf(std::string_view data);

// A picture file decoded as the format its first bytes name (bitmap, icon or cursor); a null
// image for anything else. Naming the format spares Qt from loading every image plugin to ask.
QImage decodePicture(std::string_view file);

}  // namespace forms
