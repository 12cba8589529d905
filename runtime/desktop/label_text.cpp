#include "label_text.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

namespace forms {
namespace {

// Where a start of `length` characters can be cut: the lines before its last wrap as in the
// whole caption, as lines break where the first word that does not fit begins; the last line
// may end otherwise. -1 when a longer start may tell; the caption's length when none can.
qsizetype cutWithin(const QString& caption, qsizetype length, const QFont& font, int width,
                    QPoint reach, bool leftAligned) {
    // Line breaks are taken only well before the end, where the characters after them are those
    // of the whole caption.
    constexpr qsizetype context = 8;
    QString text = caption.left(length);
    // Laid out as QPainter::drawText lays out a word-wrapped caption.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype cut = -1;
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines are placed without the font's leading, so no higher than drawText places them.
        if (top > reach.y()) {
            cut = line.textStart();
            break;
        }
        // The last line that shows, and the start taken ends in it.
        if (line.textStart() + line.textLength() == length && top + line.height() > reach.y()) {
            // Where the line stands depends on its whole width.
            if (!leftAligned) {
                cut = caption.size();
                break;
            }
            // Past the reach, the whole caption's line holds at least the words up to a break
            // past it, as they fit, so what shows of it is the same. A glyph may reach a little
            // left of where it starts.
            const qreal right = reach.x() + font.pixelSize();
            if (line.naturalTextWidth() <= width && line.naturalTextWidth() > right) {
                QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
                breaks.setPosition(line.xToCursor(right));
                for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < length - context;
                     at = breaks.toNextBoundary()) {
                    if (line.cursorToX(at) > right) {
                        cut = at;
                        break;
                    }
                }
            }
            break;
        }
        top += line.height();
    }
    layout.endLayout();
    return cut;
}

}  // namespace

QString shownCaption(const QString& caption, const QFont& font, int width, QPoint reach,
                     bool leftAligned) {
    for (qsizetype length = longCaption; length < caption.size(); length *= 2) {
        const qsizetype cut = cutWithin(caption, length, font, width, reach, leftAligned);
        if (cut >= 0) return caption.left(cut);
    }
    return caption;
}

}  // namespace forms
