// What a screen reader reads on the real window, asked through Qt's accessibility interfaces:
// every field named by its caption or its labels, each browse button by its slot, and the labels
// that stand for one field as that field's label.
#include "windowfixture.h"

#include <QAccessible>
#include <QLabel>

#include <map>
#include <set>

namespace novu::testing {
namespace {

using namespace Qt::StringLiterals;

// Asks Qt's accessibility interfaces for the name and the labels of controls on the real window
// and compares them with tables of expected words. The tests read through two helpers, this one
// for the name and readLabels for the label relations, so a name and the label behind it can be
// checked apart. Two parameterized suites go through the slots and the remaining fields; the last
// two tests check rules across the window, that headings belong to no single field and that names
// do not repeat within a tab.
QString readName(QWidget *control)
{
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(control);
    return read ? read->text(QAccessible::Name) : u"(not accessible)"_s;
}

/// The labels a screen reader reads as the control's, by name.
QStringList readLabels(QWidget *control)
{
    // Stays empty when the control has no interface or no label. The tests compare it with a list
    // of one, so a second label on a field fails just as a missing one does.
    QStringList names;
    if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(control))
        for (const auto &[label, relation] : read->relations(QAccessible::Label))
            names << label->object()->objectName();
    return names;
}

// Captions may repeat, as 閉じる does for slots 9, 12 and 19: a name has to be unique only on its own
// tab.
struct SlotNames
{
    int slot;
    const char16_t *caption;
};

void PrintTo(const SlotNames &c, std::ostream *os)
{
    *os << "slot " << c.slot;
}

// Each slot gets a newly built window, so one slot's failure does not touch another's.
class SlotRowNames : public WindowTest, public ::testing::WithParamInterface<SlotNames>
{ };

// For slot 1 the four names are 本体, 本体 x, 本体 y and 本体 参照. The button's name is checked without a
// label, since its words come from the slot's caption and not from a label of its own.
TEST_P(SlotRowNames, AreTheSlotsCaptionWithWhatEachControlIs)
{
    const SlotNames &c = GetParam();
    const QString caption = QString::fromUtf16(c.caption);
    // The labels' object names come from the form's own layout table, so only the captions are
    // written out in this test.
    const formlayout::SlotControls &names = slotControls(c.slot);
    EXPECT_EQ(readName(pathField(c.slot)), caption);
    EXPECT_EQ(readLabels(pathField(c.slot)), QStringList{QLatin1String(names.caption)});
    EXPECT_EQ(readName(xField(c.slot)), caption + u" x"_s);
    EXPECT_EQ(readLabels(xField(c.slot)), QStringList{QLatin1String(names.labelX)});
    EXPECT_EQ(readName(yField(c.slot)), caption + u" y"_s);
    EXPECT_EQ(readLabels(yField(c.slot)), QStringList{QLatin1String(names.labelY)});
    EXPECT_EQ(readName(browseButton(c.slot)), caption + u" 参照"_s);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, SlotRowNames,
                         ::testing::Values(SlotNames{1, u"本体"}, SlotNames{2, u"再生"}, SlotNames{3, u"停止"},
                                           SlotNames{4, u"一時停止"}, SlotNames{5, u"前の曲"}, SlotNames{6, u"次の曲"},
                                           SlotNames{7, u"再生リスト表示"}, SlotNames{8, u"最小化"},
                                           SlotNames{9, u"閉じる"}, SlotNames{10, u"ロゴ"}, SlotNames{11, u"歌詞本体"},
                                           SlotNames{12, u"閉じる"}, SlotNames{13, u"上"}, SlotNames{14, u"下"},
                                           SlotNames{15, u"リスト背景"}, SlotNames{16, u"新規"}, SlotNames{17, u"開く"},
                                           SlotNames{18, u"保存"}, SlotNames{19, u"閉じる"}),
                         [](const ::testing::TestParamInfo<SlotNames> &info) {
                             // The number is used because test names must be plain and unique, and
                             // the captions are neither.
                             return "Slot" + std::to_string(info.param.slot);
                         });

struct FieldNames
{
    const char *field;
    const char16_t *name;
    const char *label; ///< the label right in front of it
};

void PrintTo(const FieldNames &c, std::ostream *os)
{
    *os << c.field;
}

class FieldNamesFromLabels : public WindowTest, public ::testing::WithParamInterface<FieldNames>
{ };

// The name may join several labels while only one is related to the field: Edit62 reads リスト名 サイズ
// x, yet its one label is Label65, the x.
TEST_P(FieldNamesFromLabels, ReadTheRowsHeadingsThenTheFieldsOwnLabel)
{
    const FieldNames &c = GetParam();
    QWidget *field = child(c.field);
    EXPECT_EQ(readName(field), QString::fromUtf16(c.name));
    EXPECT_EQ(readLabels(field), QStringList{QLatin1String(c.label)});
}

INSTANTIATE_TEST_SUITE_P(
    EachField, FieldNamesFromLabels,
    ::testing::Values(
        FieldNames{"Edit70", u"FONTサイズ", "Label79"}, FieldNames{"Edit71", u"FONT色", "Label80"},
        FieldNames{"Edit73", u"表示枠位置 x", "Label81"}, FieldNames{"Edit74", u"表示枠位置 y", "Label82"},
        FieldNames{"Edit75", u"表示枠サイズ x", "Label84"}, FieldNames{"Edit76", u"表示枠サイズ y", "Label85"},
        FieldNames{"Edit66", u"歌詞表示枠位置 x", "Label71"}, FieldNames{"Edit67", u"歌詞表示枠位置 y", "Label72"},
        FieldNames{"Edit68", u"歌詞表示枠サイズ x", "Label74"}, FieldNames{"Edit69", u"歌詞表示枠サイズ y", "Label75"},
        FieldNames{"Edit58", u"リスト名 x", "Label59"}, FieldNames{"Edit59", u"リスト名 y", "Label60"},
        FieldNames{"Edit62", u"リスト名 サイズ x", "Label65"}, FieldNames{"Edit63", u"リスト名 サイズ y", "Label66"},
        FieldNames{"Edit60", u"リスト x", "Label62"}, FieldNames{"Edit61", u"リスト y", "Label63"},
        FieldNames{"Edit64", u"リスト サイズ x", "Label68"}, FieldNames{"Edit65", u"リスト サイズ y", "Label69"},
        FieldNames{"Edit72", u"出力ファイル名", "Label77"}),
    [](const ::testing::TestParamInfo<FieldNames> &info) { return std::string(info.param.field); });

TEST_F(WindowTest, HeadingsStandForNoOneField)
{
    // A buddy is what makes Qt report a label as a field's label. These captions stand over
    // several fields, so tying one to a single field would make it that field's second label and
    // leave the others without it.
    for (const char *heading :
         {"Label87", "Label78", "Label83", "Label70", "Label73", "Label58", "Label64", "Label61", "Label67"})
        EXPECT_EQ(child<QLabel>(heading)->buddy(), nullptr) << heading;
}

TEST_F(WindowTest, EveryFieldHasANameOfItsOwnOnItsTab)
{
    // Keyed by the widget that directly holds the field, which stands for its tab. Putting fields
    // into a nested container would split a tab into two groups and change the count at the end.
    std::map<QWidget *, std::set<QString>> namesOnTab;
    for (QLineEdit *field : mForm->findChildren<QLineEdit *>()) {
        if (field->isReadOnly())
            continue; // the list name field of the preview, which shows a text and takes none
        const QString name = readName(field);
        EXPECT_FALSE(name.isEmpty()) << field->objectName().toStdString();
        // insert() reports false when the name is already in the set, so the second field of a
        // pair is the one named in the failure.
        EXPECT_TRUE(namesOnTab[field->parentWidget()].insert(name).second)
            << field->objectName().toStdString() << " reads as another field on its tab: " << name.toStdString();
    }
    // Guards the loop itself: had it found no fields, or missed a tab, the checks above would have
    // passed unnoticed.
    EXPECT_EQ(namesOnTab.size(), 4u) << "three tabs and the bottom strip";
}

} // namespace
} // namespace novu::testing
