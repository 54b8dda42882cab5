#pragma once

#include <QString>

#include <array>
#include <functional>

namespace novu {

/// The three tabs of the window, one per window of the player.
enum class Page { Main, Lyrics, List };

/// Fixed facts of one picture slot.
struct SkinSlot
{
    int number;          ///< 1..19
    Page page;
    QString caption;     ///< the label on the slot's row
    QString defaultX;    ///< "0", or empty on the lyrics page
    QString defaultY;
};

/// Everything the user edits to make one skin, held as texts exactly as entered and addressed by
/// number: value 1-19 are the slot paths, 20-37 the layout values; coordinate 2n-1 is the x and 2n
/// the y of slot n; OutputName stands apart.
class SkinProject
{
public:
    static constexpr int SlotCount = 19;
    static constexpr int ValueCount = 37;
    static constexpr int FirstLayoutValue = 20;
    static constexpr int CoordCount = 38;

    /// What changed, as the listener is told.
    struct Change
    {
        enum Kind { Value, Coord, OutputName } kind;
        int number; ///< value or coordinate number; 0 for OutputName
    };
    using Listener = std::function<void(const Change &)>;

    SkinProject();

    static const SkinSlot &slot(int n);                 ///< n = 1..19
    static QString defaultValue(int v);                 ///< v = 1..37
    static QString defaultCoord(int c);                 ///< c = 1..38
    static int slotOfCoord(int c) { return (c + 1) / 2; }
    static bool coordIsX(int c) { return c % 2 == 1; }
    static Page pageOfValue(int v);                     ///< the tab a value's field is on

    /// How messages name a value or coordinate, in the window's own captions.
    static QString describeValue(int v);
    static QString describeCoord(int c);

    /// Numbers outside their range throw std::out_of_range: they are programming errors.
    QString value(int v) const;
    QString coord(int c) const;
    QString outputName() const { return mOutputName; }
    QString slotPath(int n) const { return value(n); }

    /// Writing an equal text does nothing. A different text is stored, then the listener runs
    /// before the write returns; whatever the listener throws reaches the caller, with the new text
    /// already stored.
    void setValue(int v, const QString &text);
    void setCoord(int c, const QString &text);
    void setOutputName(const QString &text);
    void setSlotPath(int n, const QString &text) { setValue(n, text); }

    void setListener(Listener listener) { mListener = std::move(listener); }

private:
    void store(QString &slotText, const QString &text, Change::Kind kind, int number);

    std::array<QString, ValueCount> mValues;
    std::array<QString, CoordCount> mCoords;
    QString mOutputName;
    Listener mListener;
};

} // namespace novu
