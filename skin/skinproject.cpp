/*
 * Holds the editable texts of one skin in two arrays and an output name, and tells subscribers of
 * each change. Callers address texts by 1-based numbers, which are range-checked and then shifted
 * to 0-based indexes. Captions, pages and defaults come from fixed tables that all projects share.
 * The setters go through store(), which compares, replaces and then notifies. A Subscription ties
 * a listener's stay on the list to its own lifetime.
 */
#include "skinproject.h"

#include <stdexcept>
#include <utility>

namespace novu {

namespace {

// Built on the first call and kept until exit, so the references slot() returns stay valid. Row n
// must stand at index n - 1, because slot() looks it up by position.
const std::array<SkinSlot, SkinProject::SlotCount> &slotTable()
{
    static const std::array<SkinSlot, SkinProject::SlotCount> table = [] {
        const QString zero = QStringLiteral("0");
        const QString none;
        auto row = [&](int n, Page page, const QString &caption) {
            const QString &d = page == Page::Lyrics ? none : zero;
            return SkinSlot{n, page, caption, d, d};
        };
        return std::array<SkinSlot, SkinProject::SlotCount>{
            row(1, Page::Main, QStringLiteral("本体")),           row(2, Page::Main, QStringLiteral("再生")),
            row(3, Page::Main, QStringLiteral("停止")),           row(4, Page::Main, QStringLiteral("一時停止")),
            row(5, Page::Main, QStringLiteral("前の曲")),         row(6, Page::Main, QStringLiteral("次の曲")),
            row(7, Page::Main, QStringLiteral("再生リスト表示")), row(8, Page::Main, QStringLiteral("最小化")),
            row(9, Page::Main, QStringLiteral("閉じる")),         row(10, Page::Main, QStringLiteral("ロゴ")),
            row(11, Page::Lyrics, QStringLiteral("歌詞本体")),    row(12, Page::Lyrics, QStringLiteral("閉じる")),
            row(13, Page::Lyrics, QStringLiteral("上")),          row(14, Page::Lyrics, QStringLiteral("下")),
            row(15, Page::List, QStringLiteral("リスト背景")),    row(16, Page::List, QStringLiteral("新規")),
            row(17, Page::List, QStringLiteral("開く")),          row(18, Page::List, QStringLiteral("保存")),
            row(19, Page::List, QStringLiteral("閉じる")),
        };
    }();
    return table;
}

void checkRange(int number, int last, const char *what)
{
    if (number < 1 || number > last)
        throw std::out_of_range(what);
}

} // namespace

// Fills the arrays directly instead of through the setters: nobody can be subscribed yet.
SkinProject::SkinProject() : mOutputName(QStringLiteral("out"))
{
    for (int v = 1; v <= ValueCount; ++v)
        mValues[v - 1] = defaultValue(v);
    for (int c = 1; c <= CoordCount; ++c)
        mCoords[c - 1] = defaultCoord(c);
}

const SkinSlot &SkinProject::slot(int n)
{
    checkRange(n, SlotCount, "slot number");
    return slotTable()[n - 1];
}

const LayoutValueRow &SkinProject::layoutRow(int v)
{
    if (v < FirstLayoutValue || v > ValueCount)
        throw std::out_of_range("layout value number");
    // Value 20 gives index 0 and value 37 gives index 17. The header's static_assert keeps row
    // order and numbers in step.
    return LayoutValueRows[static_cast<std::size_t>(v - FirstLayoutValue)];
}

QString SkinProject::defaultValue(int v)
{
    checkRange(v, ValueCount, "value number");
    if (v < FirstLayoutValue)
        return {};
    return QString::fromUtf16(layoutRow(v).defaultText);
}

// Coordinate 21 belongs to slot (21 + 1) / 2 = 11 and is odd, so it is that slot's x; 22 is its y.
// Slot 11 is on the lyrics page, so both default to empty.
QString SkinProject::defaultCoord(int c)
{
    checkRange(c, CoordCount, "coordinate number");
    const SkinSlot &s = slot(slotOfCoord(c));
    return coordIsX(c) ? s.defaultX : s.defaultY;
}

Page SkinProject::pageOfValue(int v)
{
    checkRange(v, ValueCount, "value number");
    // Value 12 takes its page from slot 12, value 32 from its text area, TitleFrame, which is on
    // Main.
    return v < FirstLayoutValue ? slot(v).page : pageOf(layoutRow(v).area);
}

QString SkinProject::describeValue(int v)
{
    checkRange(v, ValueCount, "value number");
    if (v < FirstLayoutValue)
        return QStringLiteral("スロット %1（%2）のファイル名").arg(v).arg(slot(v).caption);
    return QString::fromUtf16(layoutRow(v).description);
}

QString SkinProject::describeCoord(int c)
{
    checkRange(c, CoordCount, "coordinate number");
    const SkinSlot &s = slot(slotOfCoord(c));
    return QStringLiteral("スロット %1（%2）の %3 座標")
        .arg(s.number)
        .arg(s.caption, coordIsX(c) ? QStringLiteral("x") : QStringLiteral("y"));
}

QString SkinProject::value(int v) const
{
    checkRange(v, ValueCount, "value number");
    return mValues[v - 1];
}

QString SkinProject::coord(int c) const
{
    checkRange(c, CoordCount, "coordinate number");
    return mCoords[c - 1];
}

void SkinProject::setValue(int v, const QString &text)
{
    checkRange(v, ValueCount, "value number");
    store(mValues[v - 1], text, Change::Value, v);
}

void SkinProject::setCoord(int c, const QString &text)
{
    checkRange(c, CoordCount, "coordinate number");
    store(mCoords[c - 1], text, Change::Coord, c);
}

void SkinProject::setOutputName(const QString &text)
{
    store(mOutputName, text, Change::OutputName, 0);
}

QString SkinProject::text(Change::Kind kind, int number) const
{
    switch (kind) {
    case Change::Value: return value(number);
    case Change::Coord: return coord(number);
    case Change::OutputName: break;
    }
    return outputName();
}

// Goes through the setters, so the range check and the listeners apply here too. Passing a
// change's kind, number and previous text puts the old text back and notifies again.
void SkinProject::setText(Change::Kind kind, int number, const QString &text)
{
    switch (kind) {
    case Change::Value: setValue(number, text); return;
    case Change::Coord: setCoord(number, text); return;
    case Change::OutputName: setOutputName(text); return;
    }
}

void SkinProject::store(QString &slotText, const QString &text, Change::Kind kind, int number)
{
    // Also ends echoes: a listener that writes the same text back causes no further round.
    if (slotText == text)
        return;
    // The new text is in place before any listener runs. When "0" becomes "12", previous is "0"
    // while text() already returns "12".
    const Change change{kind, number, std::exchange(slotText, text)};
    // Walks the live vector; adding or erasing an entry during the loop would invalidate its
    // iterators.
    for (const Subscriber &subscriber : mListeners)
        subscriber.listener(change);
}

SkinProject::Subscription SkinProject::subscribe(Listener listener)
{
    mListeners.push_back({++mLastId, std::move(listener)});
    return Subscription(this, mLastId);
}

// Matches by id, since positions shift when earlier listeners leave. The others keep their order.
void SkinProject::unsubscribe(int id)
{
    std::erase_if(mListeners, [id](const Subscriber &subscriber) { return subscriber.id == id; });
}

// Clears the source's project pointer, so its destructor does not remove the listener now held
// here.
SkinProject::Subscription::Subscription(Subscription &&other) noexcept
    : mProject(std::exchange(other.mProject, nullptr)), mId(other.mId)
{ }

SkinProject::Subscription &SkinProject::Subscription::operator=(Subscription &&other) noexcept
{
    // Without this test, a self-assignment would unsubscribe the listener it is meant to keep.
    if (this != &other) {
        if (mProject)
            mProject->unsubscribe(mId);
        mProject = std::exchange(other.mProject, nullptr);
        mId = other.mId;
    }
    return *this;
}

SkinProject::Subscription::~Subscription()
{
    // Null after a move or default construction, when there is nothing to remove.
    if (mProject)
        mProject->unsubscribe(mId);
}

} // namespace novu
