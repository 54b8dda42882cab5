#pragma once

// Where the main window's controls stand: (left, top) in the parent's client area and sizes in
// pixels at 96 pixels per inch. The window is built from these tables, never control by control.

#include "skin/skinproject.h"

#include <QPoint>
#include <QRect>

#include <array>

namespace novu::formlayout {

inline constexpr QSize ClientSize{839, 424};
inline constexpr QPoint FirstPosition{193, 109};
inline constexpr auto Caption = u"NOVU専用SKINファイル作成TooL";

/// The controls directly on the window, below the tabs.
struct Place
{
    const char *name;
    QRect box;          ///< an empty size means "fits its text"
    const char16_t *text;
};
inline constexpr QRect PageControlBox{0, 0, 833, 385};
inline constexpr Place ProgressBar{"pb", {8, 392, 449, 24}, u""};
inline constexpr Place OutputNameLabel{"Label77", {464, 400, 0, 0}, u"出力ファイル名"};
inline constexpr Place OutputNameField{"Edit72", {544, 392, 121, 20}, u""};
inline constexpr Place OpenInfoButton{"Button22", {672, 392, 105, 25}, u"情報ファイル開く"};
inline constexpr Place CombineButton{"Button1", {792, 392, 43, 25}, u"結合"};
/// Below the client area: the mouse cannot reach it, the keyboard focus can.
inline constexpr Place SplitButton{"Button2", {560, 456, 75, 25}, u"解凍"};

inline constexpr std::array<const char16_t *, 3> SheetCaptions{u"本体", u"歌詞", u"リスト"};

/// A slot row's seven controls for the tab's first slot; row k stands RowStep * k lower.
struct RowOffsets
{
    QPoint caption, path, labelX, xField, labelY, yField, browse;
};
inline constexpr int RowStep = 24;
inline constexpr QSize PathFieldSize{200, 20};
inline constexpr QSize CoordFieldSize{25, 20};
inline constexpr QSize BrowseButtonSize{41, 25};
inline constexpr auto BrowseCaption = u"参照";
inline constexpr std::array<RowOffsets, 3> RowsOfPage{{
    {{1, 16}, {80, 8}, {288, 16}, {296, 8}, {328, 16}, {336, 8}, {368, 8}},   // main body
    {{8, 24}, {72, 16}, {280, 24}, {288, 16}, {320, 24}, {328, 16}, {359, 16}}, // lyrics
    {{8, 16}, {72, 8}, {280, 16}, {288, 8}, {320, 16}, {328, 8}, {359, 8}},    // list
}};

/// The numbers in the names of a slot's controls: Label<caption>, Edit<path>, Label<labelX>,
/// Edit<xField>, Label<labelY>, Edit<yField>, Button<browse>; its preview image is Image<slot>.
struct SlotNames
{
    int caption, path, labelX, xField, labelY, yField, browse;
};
inline constexpr std::array<SlotNames, SkinProject::SlotCount> SlotRows{{
    {1, 1, 11, 11, 12, 12, 3},    {2, 2, 13, 13, 14, 14, 4},    {3, 3, 15, 15, 16, 16, 5},
    {4, 4, 17, 17, 18, 18, 6},    {5, 5, 19, 19, 20, 20, 7},    {6, 6, 21, 21, 22, 22, 8},
    {7, 7, 23, 23, 24, 24, 9},    {8, 8, 25, 25, 26, 26, 10},   {9, 9, 27, 27, 28, 28, 11},
    {10, 10, 29, 29, 30, 30, 12}, {31, 31, 32, 32, 33, 33, 13}, {34, 34, 35, 35, 36, 36, 14},
    {37, 37, 38, 38, 39, 39, 15}, {40, 40, 41, 41, 42, 42, 16}, {43, 43, 44, 44, 45, 45, 17},
    {46, 46, 47, 47, 48, 48, 18}, {49, 49, 50, 50, 51, 51, 19}, {52, 52, 53, 53, 54, 54, 20},
    {55, 55, 56, 56, 57, 57, 21},
}};

/// The labels in front of the layout value fields, and the title frame heading.
struct LabelPlace
{
    Page page;
    int number;
    QPoint at;
    const char16_t *text;
};
inline constexpr std::array<LabelPlace, 27> LayoutLabels{{
    {Page::Main, 87, {0, 256}, u"タイトル表示枠部分の設定"},
    {Page::Main, 79, {0, 280}, u"FONTサイズ"},
    {Page::Main, 80, {0, 304}, u"FONT色"},
    {Page::Main, 78, {168, 280}, u"表示枠位置"},
    {Page::Main, 81, {240, 280}, u"x"},
    {Page::Main, 82, {281, 280}, u"y"},
    {Page::Main, 83, {168, 304}, u"表示枠サイズ"},
    {Page::Main, 84, {240, 304}, u"x"},
    {Page::Main, 85, {280, 304}, u"y"},
    {Page::Lyrics, 70, {8, 120}, u"歌詞表示枠位置"},
    {Page::Lyrics, 71, {112, 120}, u"x"},
    {Page::Lyrics, 72, {152, 120}, u"y"},
    {Page::Lyrics, 73, {8, 144}, u"歌詞表示枠サイズ"},
    {Page::Lyrics, 74, {112, 144}, u"x"},
    {Page::Lyrics, 75, {152, 144}, u"y"},
    {Page::List, 58, {8, 136}, u"リスト名"},
    {Page::List, 59, {64, 136}, u"x"},
    {Page::List, 60, {104, 136}, u"y"},
    {Page::List, 64, {144, 136}, u"サイズ"},
    {Page::List, 65, {184, 136}, u"x"},
    {Page::List, 66, {224, 136}, u"y"},
    {Page::List, 61, {24, 160}, u"リスト"},
    {Page::List, 62, {64, 160}, u"x"},
    {Page::List, 63, {104, 160}, u"y"},
    {Page::List, 67, {144, 160}, u"サイズ"},
    {Page::List, 68, {184, 160}, u"x"},
    {Page::List, 69, {224, 160}, u"y"},
}};

/// The colour button beside the title font colour field.
inline constexpr Place ColourButton{"Button23", {120, 296, 33, 25}, u"色"};

/// The layout value fields, by value number (20-37) in value order.
struct FieldPlace
{
    int value;
    int edit;
    QPoint at;
    int width;
};
inline constexpr int LayoutFieldHeight = 20;
inline constexpr std::array<FieldPlace, 18> LayoutFieldPlaces{{
    {20, 58, {72, 128}, 25},  {21, 59, {112, 128}, 25}, {22, 62, {192, 128}, 25},
    {23, 63, {232, 128}, 25}, {24, 60, {72, 152}, 25},  {25, 61, {112, 152}, 25},
    {26, 64, {192, 152}, 25}, {27, 65, {232, 152}, 25}, {28, 66, {120, 112}, 25},
    {29, 67, {163, 112}, 25}, {30, 68, {120, 136}, 25}, {31, 69, {163, 136}, 25},
    {32, 70, {64, 272}, 25},  {33, 71, {64, 296}, 49},  {34, 73, {248, 272}, 25},
    {35, 74, {296, 272}, 25}, {36, 75, {248, 296}, 25}, {37, 76, {296, 296}, 25},
}};

/// The preview panels, one per tab; the first is 401 wide, the others 409.
inline constexpr std::array<QRect, 3> PanelBoxes{{
    {416, 8, 401, 313}, {416, 8, 409, 313}, {416, 8, 409, 313},
}};

/// Left and top of each slot's preview image, by slot; every image starts as a 105 x 105 box.
inline constexpr QSize EmptyImageSize{105, 105};
inline constexpr std::array<QPoint, SkinProject::SlotCount> ImagePlaces{{
    {0, 0},    {0, 128},  {16, 128}, {32, 128},  {48, 128}, {64, 128}, {80, 128},
    {96, 128}, {120, 128}, {136, 128}, // main body
    {0, 0},    {0, 104},  {16, 104}, {32, 104}, // lyrics
    {0, 0},    {0, 88},   {16, 88},  {32, 88},  {48, 88}, // list
}};

/// The text-area elements, each above its tab's pictures.
inline constexpr Place TitleFrame{"Label86", {8, 248, 135, 12}, u"ここに曲名が表示されます"};
inline constexpr Place LyricsFrame{"sh1", {120, 208, 145, 97}, u""};
inline constexpr Place ListNameField{"cb1", {120, 192, 145, 20}, u"リスト名表示部"};
inline constexpr Place ListField{"ls1", {120, 216, 145, 89}, u"リスト表示部"};

} // namespace novu::formlayout
