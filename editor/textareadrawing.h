#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace novu {

/// A colour reference holds red in bits 0-7, green in 8-15 and blue in 16-23; higher bits have no
/// colour of their own, so only the low 24 count.
QColor colourOfReference(int reference);
int referenceOfColour(const QColor &colour);

/// The samples the preview shows in the text areas, where the player shows a song's texts.
inline constexpr auto TitleSample = u"ここに曲名が表示されます";
inline constexpr auto LyricsSample = u"ここに歌詞が表示されます";
inline constexpr auto ListNameSample = u"リスト名表示部";
inline constexpr auto ListSample = u"リスト表示部";

/// The font the player draws a text area in: the family of base at that size in points at 96
/// pixels per inch, in whole pixels without smoothing, as the player draws small text. Sizes
/// below 1 point show as 1; above 1000 as 1000 (already far wider than any skin).
QFont playerFont(const QFont &base, int points);

/// One text area as the player draws it: its sample text in its font and colour, centred in its
/// frame and cut at the frame's edges, over whatever lies beneath (nothing of its own is filled).
/// A frame of no width or height shows nothing.
struct TextAreaLook
{
    QRect frame; ///< in skin pixels
    QString sample;
    QFont font;
    QColor colour;
};
void drawTextArea(QPainter &painter, const TextAreaLook &look);

/// The editing cue around a text area: a one-pixel outline just inside its frame, which the player
/// does not draw. Nothing for a frame of no width or height.
void drawEditingCue(QPainter &painter, QRect frame, const QColor &colour);

} // namespace novu
