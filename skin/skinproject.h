#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace novu {

/// The three tabs of the window, one per window of the player.
enum class Page { Main, Lyrics, List };

/// Fixed facts of one picture slot.
struct SkinSlot
{
    int number; ///< 1..19
    Page page;
    QString caption;  ///< the label on the slot's row
    QString defaultX; ///< "0", or empty on the lyrics page
    QString defaultY;
};

/// The layout values by name, numbered on after the 19 slot paths (value numbers 20-37).
// clang-format off
enum class LayoutValue {
    ListNameX = 20, ListNameY, ListNameWidth, ListNameHeight,
    ListX, ListY, ListWidth, ListHeight,
    LyricsX, LyricsY, LyricsWidth, LyricsHeight,
    TitleFontSize, TitleFontColour, TitleX, TitleY, TitleWidth, TitleHeight,
};
// clang-format on

constexpr int number(LayoutValue v)
{
    return static_cast<int>(v);
}

/// The player's text areas; each is shown on its tab's preview by one element.
enum class TextArea { ListName, List, LyricsFrame, TitleFrame };
inline constexpr std::array TextAreas{TextArea::ListName, TextArea::List, TextArea::LyricsFrame, TextArea::TitleFrame};

/// What a layout value sets on its text area.
enum class AreaProperty { Left, Top, Width, Height, FontSize, FontColour };

constexpr Page pageOf(TextArea area)
{
    return area == TextArea::TitleFrame ? Page::Main : area == TextArea::LyricsFrame ? Page::Lyrics : Page::List;
}

/// One layout value: its number, what it sets on its text area, its default text and how messages
/// name it. Where its field stands in the window is the window's own table (editor/formlayout.h).
struct LayoutValueRow
{
    LayoutValue value;
    TextArea area;
    AreaProperty property;
    const char16_t *defaultText;
    const char16_t *description;
};

/// Every layout value, in value-number order. The list group follows the meaning (name x, y,
/// width, height, then the list's), not the numbers of the window's fields.
// clang-format off
inline constexpr auto LayoutValueRows = std::to_array<LayoutValueRow>({
    {LayoutValue::ListNameX, TextArea::ListName, AreaProperty::Left, u"0", u"リスト名の x"},
    {LayoutValue::ListNameY, TextArea::ListName, AreaProperty::Top, u"0", u"リスト名の y"},
    {LayoutValue::ListNameWidth, TextArea::ListName, AreaProperty::Width, u"145", u"リスト名のサイズ x"},
    {LayoutValue::ListNameHeight, TextArea::ListName, AreaProperty::Height, u"20", u"リスト名のサイズ y"},
    {LayoutValue::ListX, TextArea::List, AreaProperty::Left, u"0", u"リストの x"},
    {LayoutValue::ListY, TextArea::List, AreaProperty::Top, u"0", u"リストの y"},
    {LayoutValue::ListWidth, TextArea::List, AreaProperty::Width, u"145", u"リストのサイズ x"},
    {LayoutValue::ListHeight, TextArea::List, AreaProperty::Height, u"20", u"リストのサイズ y"},
    {LayoutValue::LyricsX, TextArea::LyricsFrame, AreaProperty::Left, u"0", u"歌詞表示枠位置 x"},
    {LayoutValue::LyricsY, TextArea::LyricsFrame, AreaProperty::Top, u"0", u"歌詞表示枠位置 y"},
    {LayoutValue::LyricsWidth, TextArea::LyricsFrame, AreaProperty::Width, u"0", u"歌詞表示枠サイズ x"},
    {LayoutValue::LyricsHeight, TextArea::LyricsFrame, AreaProperty::Height, u"0", u"歌詞表示枠サイズ y"},
    {LayoutValue::TitleFontSize, TextArea::TitleFrame, AreaProperty::FontSize, u"9", u"FONTサイズ"},
    {LayoutValue::TitleFontColour, TextArea::TitleFrame, AreaProperty::FontColour, u"0", u"FONT色"},
    {LayoutValue::TitleX, TextArea::TitleFrame, AreaProperty::Left, u"0", u"表示枠位置 x"},
    {LayoutValue::TitleY, TextArea::TitleFrame, AreaProperty::Top, u"0", u"表示枠位置 y"},
    {LayoutValue::TitleWidth, TextArea::TitleFrame, AreaProperty::Width, u"135", u"表示枠サイズ x"},
    {LayoutValue::TitleHeight, TextArea::TitleFrame, AreaProperty::Height, u"12", u"表示枠サイズ y"},
});
// clang-format on

/// Everything the user edits to make one skin, held as texts exactly as entered and addressed by
/// number: value 1-19 are the slot paths, 20-37 the layout values; coordinate 2n-1 is the x and 2n
/// the y of slot n; OutputName stands apart.
class SkinProject
{
public:
    static constexpr int SlotCount = 19;
    static constexpr int FirstLayoutValue = number(LayoutValueRows.front().value);
    static constexpr int LayoutValueCount = static_cast<int>(LayoutValueRows.size());
    static constexpr int ValueCount = SlotCount + LayoutValueCount;
    static constexpr int CoordCount = 2 * SlotCount;

    /// What changed, as the listeners are told.
    struct Change
    {
        enum Kind { Value, Coord, OutputName } kind;
        int number;       ///< value or coordinate number; 0 for OutputName
        QString previous; ///< the text before the change
    };
    using Listener = std::function<void(const Change &)>;

    /// A listener's place on the list: it leaves the list when its subscription goes (or is
    /// assigned another). The project must outlive it.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        ~Subscription();

    private:
        friend class SkinProject;
        Subscription(SkinProject *project, int id) : mProject(project), mId(id) { }
        SkinProject *mProject = nullptr;
        int mId = 0;
    };

    SkinProject();
    /// The listeners hold the project's address: it is neither copied nor moved.
    SkinProject(const SkinProject &) = delete;
    SkinProject &operator=(const SkinProject &) = delete;

    static const SkinSlot &slot(int n);            ///< n = 1..19
    static const LayoutValueRow &layoutRow(int v); ///< v = 20..37
    static QString defaultValue(int v);            ///< v = 1..37
    static QString defaultCoord(int c);            ///< c = 1..38
    static int slotOfCoord(int c) { return (c + 1) / 2; }
    static bool coordIsX(int c) { return c % 2 == 1; }
    static Page pageOfValue(int v); ///< the tab a value's field is on

    /// How messages name a value or coordinate, in the window's own captions.
    static QString describeValue(int v);
    static QString describeCoord(int c);

    /// Numbers outside their range throw std::out_of_range: they are programming errors.
    QString value(int v) const;
    QString value(LayoutValue v) const { return value(number(v)); }
    QString coord(int c) const;
    QString outputName() const { return mOutputName; }
    QString slotPath(int n) const { return value(n); }

    /// The text of a change's value, coordinate or OutputName as it is now.
    QString text(Change::Kind kind, int number) const;

    /// Writing an equal text does nothing. A different text is stored, then the listeners run in
    /// the order they subscribed, before the write returns; whatever a listener throws reaches the
    /// caller, with the new text already stored and the later listeners not run.
    void setValue(int v, const QString &text);
    void setValue(LayoutValue v, const QString &text) { setValue(number(v), text); }
    void setCoord(int c, const QString &text);
    void setOutputName(const QString &text);
    void setSlotPath(int n, const QString &text) { setValue(n, text); }
    /// Writes whichever of the three a change names.
    void setText(Change::Kind kind, int number, const QString &text);

    /// Adds a listener to the end of the list. A listener neither subscribes nor unsubscribes
    /// while it is being told.
    [[nodiscard]] Subscription subscribe(Listener listener);

private:
    void store(QString &slotText, const QString &text, Change::Kind kind, int number);

    std::array<QString, ValueCount> mValues;
    std::array<QString, CoordCount> mCoords;
    QString mOutputName;
    struct Subscriber
    {
        int id;
        Listener listener;
    };
    void unsubscribe(int id);
    std::vector<Subscriber> mListeners;
    int mLastId = 0;
};

namespace detail {
constexpr bool layoutRowsNumberedInOrder()
{
    for (int i = 0; i < SkinProject::LayoutValueCount; ++i)
        if (number(LayoutValueRows[static_cast<std::size_t>(i)].value) != SkinProject::SlotCount + 1 + i)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::layoutRowsNumberedInOrder(), "layout value rows go on from the slot paths, in order");

} // namespace novu
