// How much of a label's caption its place can show.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

namespace forms {

// Captions no longer than this, as all of the game's, are drawn whole.
constexpr qsizetype longCaption = 256;

// The start of a caption word-wrapped `width` pixels wide that draws, left of reach.x() and
// above reach.y() (in the label's pixels), just what the whole caption draws there: a label
// then lays out only what its place can show, however long its caption. Where the text is not
// left-aligned, lines are cut only below the reach: where they stand depends on their whole
// width.
QString shownCaption(const QString& caption, const QFont& font, int width, QPoint reach,
                     bool leftAligned);

}  // namespace forms
