#include "picture_cache.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#include "look.h"
#include "runtime.h"

namespace forms {
namespace {

// Stretched copies up to this many pixels are always made whole: a copy costs little more than
// a piece, and the game's moving pictures, 33 x 33, keep the look of a whole copy even in the
// step where they first come out from behind the margin.
constexpr qint64 smallCopy = qint64{128} * 128;

qint64 regionArea(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& rect : region) sum += area(rect);
    return sum;
}

// What an image costs to keep; an unknown or undecodable picture is kept too, at a token cost,
// so that it is not tried again at every paint.
std::size_t costOf(const QImage& image) {
    return std::max<std::size_t>(std::size_t(image.sizeInBytes()), 64);
}

}  // namespace

QByteArray bytesOf(std::string_view data) {
    return QByteArray::fromRawData(data.data(), qsizetype(data.size()));
}

QImage decodePicture(std::string_view file) {
    using namespace std::literals;
    const char* format = nullptr;
    if (file.starts_with("BM"sv)) format = "BMP";
    if (file.starts_with("\0\0\1\0"sv)) format = "ICO";
    if (file.starts_with("\0\0\2\0"sv)) format = "CUR";
    if (format == nullptr) return {};
    return QImage::fromData(bytesOf(file), format);
}

QImage PictureCache::decoded(const std::string& name, int halvings, bool keep) {
    if (const QImage* kept = decoded_.find({name, halvings})) return *kept;
    QImage image;
    if (halvings == 0) {
        image = decodePicture(runtime_.picture(name));
        if (!decodedSizes_.try_emplace(name, image.size()).second) keep = true;
    } else {
        const QImage larger = decoded(name, halvings - 1, false);
        image = larger.scaled(larger.width() / 2, larger.height() / 2, Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
        // Made only for copies stretched far smaller, of which a form holds many if any.
        keep = true;
    }
    if (keep) decoded_.keep({name, halvings}, image, costOf(image));
    return image;
}

// Stretching averages the pixels that each pixel of the copy covers, so its cost follows the
// pixels of the picture it reads. A copy under a quarter of the file's size each way is made
// from the file halved as often as it stays at least twice the copy's size: it looks the same,
// at a fraction of the cost.
QImage PictureCache::sourceFor(const std::string& name, QSize size) {
    QImage original;
    auto known = decodedSizes_.find(name);
    if (known == decodedSizes_.end()) {
        original = decoded(name, 0, false);
        known = decodedSizes_.find(name);
    }
    QSize halved = known->second;
    int halvings = 0;
    while (halved.width() >= 4 * size.width() && halved.height() >= 4 * size.height()) {
        halved = QSize(halved.width() / 2, halved.height() / 2);
        ++halvings;
    }
    if (halvings == 0 && !original.isNull()) return original;
    return decoded(name, halvings, false);
}

std::vector<PictureCache::Stretched> PictureCache::scaled(const std::string& name, QSize size,
                                                          const QRegion& shows) {
    const QRect whole(QPoint(), size);
    const QRegion part = shows & whole;
    if (name.empty() || part.isEmpty()) return {};
    if (!largerThanAScreen(size)) {
        const qint64 wholeArea = area(whole);
        if (const QPixmap* copy = kept(name, size)) return {{*copy, {}}};
        // Otherwise a copy made whole for a sliver that shows, as where many pictures stand
        // one in front of another, would be made for nothing but to be let go again.
        if (wholeArea <= smallCopy || 4 * regionArea(part) >= wholeArea) {
            QPixmap pixmap = stretched(name, size);
            if (pixmap.isNull()) return {};
            return {{std::move(pixmap), {}}};
        }
    }

    // Pieces are made afresh at every paint, so their picture is kept decoded.
    const QImage original = decoded(name, 0, true);
    if (original.isNull()) return {};
    std::vector<Stretched> pieces;
    for (const QRect& rect : part) {
        QImage piece(rect.size(), original.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
        piece.fill(Qt::transparent);
        QPainter painter(&piece);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter draws only what falls on the piece, however far the rest reaches.
        painter.drawImage(QRect(-rect.topLeft(), size), original);
        painter.end();
        pieces.push_back({QPixmap::fromImage(piece), rect.topLeft()});
    }
    return pieces;
}

QPixmap PictureCache::stretched(const std::string& name, QSize size) {
    const QImage source = sourceFor(name, size);
    if (source.isNull()) return {};
    QPixmap pixmap =
        QPixmap::fromImage(source.size() == size ? source
                                                 : source.scaled(size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
    stretched_.keep({name, size.width(), size.height()}, pixmap,
                    std::size_t(pixmap.width()) * std::size_t(pixmap.height()) *
                        std::size_t(std::max(pixmap.depth(), 8) / 8));
    return pixmap;
}

}  // namespace forms
