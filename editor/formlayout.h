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
    QRect box; ///< an empty size means "fits its text"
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
// clang-format off
inline constexpr std::array<RowOffsets, 3> RowsOfPage{{
    {{1, 16}, {80, 8}, {288, 16}, {296, 8}, {328, 16}, {336, 8}, {368, 8}},   // main body
    {{8, 24}, {72, 16}, {280, 24}, {288, 16}, {320, 24}, {328, 16}, {359, 16}}, // lyrics
    {{8, 16}, {72, 8}, {280, 16}, {288, 8}, {320, 16}, {328, 8}, {359, 8}},    // list
}};
// clang-format on

/// The names of a slot's controls, by slot (slot n at n-1): the caption label, the path field,
/// the label "x" and the x field, the label "y" and the y field, the browse button and the preview
/// image. The window and its tests address the controls through this table.
struct SlotControls
{
    const char *caption, *path, *labelX, *xField, *labelY, *yField, *browse, *image;
};
inline constexpr std::array<SlotControls, SkinProject::SlotCount> SlotControlNames{{
    {"Label1", "Edit1", "Label11", "Edit11", "Label12", "Edit12", "Button3", "Image1"},
    {"Label2", "Edit2", "Label13", "Edit13", "Label14", "Edit14", "Button4", "Image2"},
    {"Label3", "Edit3", "Label15", "Edit15", "Label16", "Edit16", "Button5", "Image3"},
    {"Label4", "Edit4", "Label17", "Edit17", "Label18", "Edit18", "Button6", "Image4"},
    {"Label5", "Edit5", "Label19", "Edit19", "Label20", "Edit20", "Button7", "Image5"},
    {"Label6", "Edit6", "Label21", "Edit21", "Label22", "Edit22", "Button8", "Image6"},
    {"Label7", "Edit7", "Label23", "Edit23", "Label24", "Edit24", "Button9", "Image7"},
    {"Label8", "Edit8", "Label25", "Edit25", "Label26", "Edit26", "Button10", "Image8"},
    {"Label9", "Edit9", "Label27", "Edit27", "Label28", "Edit28", "Button11", "Image9"},
    {"Label10", "Edit10", "Label29", "Edit29", "Label30", "Edit30", "Button12", "Image10"},
    {"Label31", "Edit31", "Label32", "Edit32", "Label33", "Edit33", "Button13", "Image11"},
    {"Label34", "Edit34", "Label35", "Edit35", "Label36", "Edit36", "Button14", "Image12"},
    {"Label37", "Edit37", "Label38", "Edit38", "Label39", "Edit39", "Button15", "Image13"},
    {"Label40", "Edit40", "Label41", "Edit41", "Label42", "Edit42", "Button16", "Image14"},
    {"Label43", "Edit43", "Label44", "Edit44", "Label45", "Edit45", "Button17", "Image15"},
    {"Label46", "Edit46", "Label47", "Edit47", "Label48", "Edit48", "Button18", "Image16"},
    {"Label49", "Edit49", "Label50", "Edit50", "Label51", "Edit51", "Button19", "Image17"},
    {"Label52", "Edit52", "Label53", "Edit53", "Label54", "Edit54", "Button20", "Image18"},
    {"Label55", "Edit55", "Label56", "Edit56", "Label57", "Edit57", "Button21", "Image19"},
}};

/// The labels in front of the layout value fields, and the title frame heading.
struct LabelPlace
{
    Page page;
    const char *name;
    QPoint at;
    const char16_t *text;
};
inline constexpr auto LayoutLabels = std::to_array<LabelPlace>({
    {Page::Main, "Label87", {0, 256}, u"タイトル表示枠部分の設定"},
    {Page::Main, "Label79", {0, 280}, u"FONTサイズ"},
    {Page::Main, "Label80", {0, 304}, u"FONT色"},
    {Page::Main, "Label78", {168, 280}, u"表示枠位置"},
    {Page::Main, "Label81", {240, 280}, u"x"},
    {Page::Main, "Label82", {281, 280}, u"y"},
    {Page::Main, "Label83", {168, 304}, u"表示枠サイズ"},
    {Page::Main, "Label84", {240, 304}, u"x"},
    {Page::Main, "Label85", {280, 304}, u"y"},
    {Page::Lyrics, "Label70", {8, 120}, u"歌詞表示枠位置"},
    {Page::Lyrics, "Label71", {112, 120}, u"x"},
    {Page::Lyrics, "Label72", {152, 120}, u"y"},
    {Page::Lyrics, "Label73", {8, 144}, u"歌詞表示枠サイズ"},
    {Page::Lyrics, "Label74", {112, 144}, u"x"},
    {Page::Lyrics, "Label75", {152, 144}, u"y"},
    {Page::List, "Label58", {8, 136}, u"リスト名"},
    {Page::List, "Label59", {64, 136}, u"x"},
    {Page::List, "Label60", {104, 136}, u"y"},
    {Page::List, "Label64", {144, 136}, u"サイズ"},
    {Page::List, "Label65", {184, 136}, u"x"},
    {Page::List, "Label66", {224, 136}, u"y"},
    {Page::List, "Label61", {24, 160}, u"リスト"},
    {Page::List, "Label62", {64, 160}, u"x"},
    {Page::List, "Label63", {104, 160}, u"y"},
    {Page::List, "Label67", {144, 160}, u"サイズ"},
    {Page::List, "Label68", {184, 160}, u"x"},
    {Page::List, "Label69", {224, 160}, u"y"},
});

/// The colour button beside the title font colour field.
inline constexpr Place ColourButton{"Button23", {120, 296, 33, 25}, u"色"};

/// A layout value's field: its name, and its left, top and width on the tab of its text area.
struct LayoutField
{
    LayoutValue value;
    const char *name;
    int left, top, width;
};
/// Every layout value's field, in the order of the values (LayoutValueRows), all this high.
inline constexpr int LayoutFieldHeight = 20;
// clang-format off
inline constexpr auto LayoutFields = std::to_array<LayoutField>({
    {LayoutValue::ListNameX, "Edit58", 72, 128, 25},
    {LayoutValue::ListNameY, "Edit59", 112, 128, 25},
    {LayoutValue::ListNameWidth, "Edit62", 192, 128, 25},
    {LayoutValue::ListNameHeight, "Edit63", 232, 128, 25},
    {LayoutValue::ListX, "Edit60", 72, 152, 25},
    {LayoutValue::ListY, "Edit61", 112, 152, 25},
    {LayoutValue::ListWidth, "Edit64", 192, 152, 25},
    {LayoutValue::ListHeight, "Edit65", 232, 152, 25},
    {LayoutValue::LyricsX, "Edit66", 120, 112, 25},
    {LayoutValue::LyricsY, "Edit67", 163, 112, 25},
    {LayoutValue::LyricsWidth, "Edit68", 120, 136, 25},
    {LayoutValue::LyricsHeight, "Edit69", 163, 136, 25},
    {LayoutValue::TitleFontSize, "Edit70", 64, 272, 25},
    {LayoutValue::TitleFontColour, "Edit71", 64, 296, 49},
    {LayoutValue::TitleX, "Edit73", 248, 272, 25},
    {LayoutValue::TitleY, "Edit74", 296, 272, 25},
    {LayoutValue::TitleWidth, "Edit75", 248, 296, 25},
    {LayoutValue::TitleHeight, "Edit76", 296, 296, 25},
});
// clang-format on

namespace detail {
constexpr bool fieldsFollowTheValues()
{
    if (LayoutFields.size() != LayoutValueRows.size())
        return false;
    for (std::size_t i = 0; i < LayoutFields.size(); ++i)
        if (LayoutFields[i].value != LayoutValueRows[i].value)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::fieldsFollowTheValues(), "one field for each layout value, in the values' order");

/// The field of layout value v.
constexpr const LayoutField &fieldOf(LayoutValue v)
{
    return LayoutFields[static_cast<std::size_t>(number(v) - SkinProject::FirstLayoutValue)];
}

/// The tab a layout value's field is on: its text area's.
inline Page pageOf(const LayoutField &field)
{
    return SkinProject::pageOfValue(number(field.value));
}

/// The preview panels, one per tab; the first is 401 wide, the others 409.
// clang-format off
inline constexpr std::array<QRect, 3> PanelBoxes{{
    {416, 8, 401, 313}, {416, 8, 409, 313}, {416, 8, 409, 313},
}};
// clang-format on

/// Left and top of each slot's preview image, by slot; every image starts as a 105 x 105 box.
inline constexpr QSize EmptyImageSize{105, 105};
// clang-format off
inline constexpr std::array<QPoint, SkinProject::SlotCount> ImagePlaces{{
    {0, 0},    {0, 128},  {16, 128}, {32, 128},  {48, 128}, {64, 128}, {80, 128},
    {96, 128}, {120, 128}, {136, 128}, // main body
    {0, 0},    {0, 104},  {16, 104}, {32, 104}, // lyrics
    {0, 0},    {0, 88},   {16, 88},  {32, 88},  {48, 88}, // list
}};
// clang-format on

/// The text-area elements, each above its tab's pictures.
inline constexpr Place TitleFrame{"Label86", {8, 248, 135, 12}, u"ここに曲名が表示されます"};
inline constexpr Place LyricsFrame{"sh1", {120, 208, 145, 97}, u""};
inline constexpr Place ListNameField{"cb1", {120, 192, 145, 20}, u"リスト名表示部"};
inline constexpr Place ListField{"ls1", {120, 216, 145, 89}, u"リスト表示部"};

constexpr const Place &placeOf(TextArea area)
{
    switch (area) {
    case TextArea::ListName: return ListNameField;
    case TextArea::List: return ListField;
    case TextArea::LyricsFrame: return LyricsFrame;
    case TextArea::TitleFrame: break;
    }
    return TitleFrame;
}

/// Tab moves the focus through these controls in this order and wraps round; Shift+Tab goes the
/// other way. The window's own controls come first, then each sheet's: controls on a hidden sheet
/// take no focus, so one ring serves every tab. "PageControl1" stands for its tab strip. The
/// progress bar and the preview panels take no focus and have no place in it.
// clang-format off
inline constexpr auto TabOrder = std::to_array<const char *>({
    "Button1", "Button2", "Button22", "Edit72", "PageControl1",
    // the main body tab: the ten path fields, then the ten browse buttons, then x and y by slot
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
    "Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9", "Button10", "Button11", "Button12",
    "Edit11", "Edit12", "Edit13", "Edit14", "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20",
    "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30",
    "Edit70", "Edit71", "Button23", "Edit73", "Edit74", "Edit75", "Edit76",
    // the lyrics tab, row by row
    "Edit31", "Edit32", "Edit33", "Button13", "Edit34", "Edit35", "Edit36", "Button14",
    "Edit37", "Edit38", "Edit39", "Button15", "Edit40", "Edit41", "Edit42", "Button16",
    "Edit66", "Edit67", "Edit68", "Edit69",
    // the list tab, row by row, then its fields by their names' order, then the two text boxes
    "Edit43", "Edit44", "Edit45", "Button17", "Edit46", "Edit47", "Edit48", "Button18",
    "Edit49", "Edit50", "Edit51", "Button19", "Edit52", "Edit53", "Edit54", "Button20",
    "Edit55", "Edit56", "Edit57", "Button21",
    "Edit58", "Edit59", "Edit60", "Edit61", "Edit62", "Edit63", "Edit64", "Edit65", "cb1", "ls1",
});
// clang-format on

} // namespace novu::formlayout
