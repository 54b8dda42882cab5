// Program start's look: Qt's own dialogs and message boxes speak the locale's language and use the
// window font, while a form keeps its own captions and its left-to-right places.
#include "platform/applicationlook.h"
#include "platform/colordialog.h"
#include "platform/errorreport.h"
#include "platform/opendialog.h"
#include "platform/windowfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace novu::testing {
namespace {

/// Runs check on the modal dialog that open() shows, then closes the dialog. Fails, rather than
/// hangs, when open() shows none.
template <class Dialog> void inspectModal(const std::function<void()> &open, const std::function<void(Dialog *)> &check)
{
    // Set from the timer's lambda and read after open() returns, so a dialog of another type is
    // reported as a failure too.
    bool seen = false;
    // Queued before open(), because open() blocks in the dialog's own event loop; the zero timer
    // fires once that loop runs, with the dialog already modal.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog) {
            seen = true;
            check(dialog);
        }
        // Looked up again and as a plain QDialog: a dialog of an unexpected type must be rejected
        // as well, or open() would not return.
        if (auto *any = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            any->reject();
    });
    open();
    EXPECT_TRUE(seen) << "no dialog of the expected kind was shown";
}

QString familyOf(const QWidget *widget)
{
    // QFontInfo gives the family the font matching settled on, while QFont::family() would give
    // only the one asked for.
    return QFontInfo(widget->font()).family();
}

QString standardButtonText(QDialogButtonBox::StandardButton which, const QWidget *dialog)
{
    // A missing box or button yields a text no expected label equals, so the comparison fails
    // readably instead of dereferencing null.
    const auto *buttons = dialog->findChild<QDialogButtonBox *>();
    const QPushButton *button = buttons ? buttons->button(which) : nullptr;
    return button ? button->text() : QStringLiteral("(no such button)");
}

/// Each test sets its locale; the process's own comes back afterwards.
class ApplicationLookTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The locale goes back first and the translations are installed after it, the same order
        // as in startIn().
        QLocale::setDefault(mSaved);
        installQtTranslations();
    }

    void startIn(const char *locale)
    {
        // Must precede prepareApplicationLook(), which takes the language from the default locale.
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        prepareApplicationLook();
    }

    // A default-constructed QLocale copies the current default. GoogleTest builds a new fixture
    // for each test, so this is captured before the body calls startIn().
    const QLocale mSaved;
};

// One locale and the texts expected in it; the UTF-16 literals go through QString::fromUtf16()
// before comparison.
struct LanguageCase
{
    // Becomes the test's name suffix, so it must be unique among the rows and hold no spaces or
    // hyphens.
    const char *name;
    const char *locale;
    const char16_t *lookIn;
    const char16_t *cancel;
    const char16_t *colourTitle;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the struct's
// namespace.
void PrintTo(const LanguageCase &row, std::ostream *os)
{
    *os << row.name;
}

// Adds only the parameter interface, since ApplicationLookTest already brings the ::testing::Test
// base that TestWithParam would duplicate.
class QtLanguage : public ApplicationLookTest, public ::testing::WithParamInterface<LanguageCase>
{ };

TEST_P(QtLanguage, OpenAndColourDialogsAndMessageBoxesSpeakIt)
{
    const LanguageCase &row = GetParam();
    // Comes before any dialog is built, as Qt's widgets fetch their translated texts when they are
    // set up.
    startIn(row.locale);
    const QString cancel = QString::fromUtf16(row.cancel);

    OpenDialog od;
    inspectModal<QFileDialog>([&] { od.execute(nullptr); },
                              [&](QFileDialog *dialog) {
                                  // The object name belongs to Qt's own widget-based file dialog.
                                  // If the label is not found, the empty QString differs from the
                                  // expected text and the test fails.
                                  const auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
                                  EXPECT_EQ(lookIn ? lookIn->text() : QString(), QString::fromUtf16(row.lookIn));
                                  EXPECT_EQ(standardButtonText(QDialogButtonBox::Cancel, dialog), cancel);
                              });

    ColorDialog colours;
    inspectModal<QColorDialog>([&] { colours.execute(nullptr); },
                               [&](QColorDialog *dialog) {
                                   EXPECT_EQ(dialog->windowTitle(), QString::fromUtf16(row.colourTitle));
                                   EXPECT_EQ(standardButtonText(QDialogButtonBox::Cancel, dialog), cancel);
                               });

    // Never shown: the standard buttons have their texts from construction, so no event loop is
    // needed.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), cancel);
}

// The "C" row expects the same texts as en_US, because Qt's untranslated source strings are
// English.
INSTANTIATE_TEST_SUITE_P(Locales, QtLanguage,
                         ::testing::Values(LanguageCase{"Japanese", "ja_JP", u"アドレス:", u"キャンセル", u"色を選択"},
                                           LanguageCase{"German", "de_DE", u"Suchen in:", u"Abbrechen", u"Farbauswahl"},
                                           LanguageCase{"English", "en_US", u"Look in:", u"Cancel", u"Select Color"},
                                           LanguageCase{"NoLanguage", "C", u"Look in:", u"Cancel", u"Select Color"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ApplicationLookTest, QtsDialogsAndTheErrorBoxUseTheWindowFont)
{
    startIn("ja_JP");
    // Resolved through QFontInfo like familyOf(), so both sides of each comparison are families
    // after matching.
    const QString family = QFontInfo(windowFont()).family();
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), family);

    ErrorReport report(QStringLiteral("novu-skin-tool"));
    inspectModal<QMessageBox>([&] { report.show(QStringLiteral("書き込めません")); },
                              [&](QMessageBox *box) {
                                  EXPECT_EQ(familyOf(box), family);
                                  // The label that draws the message is checked apart from the
                                  // box, since a child widget can carry a font of its own.
                                  const auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                                  EXPECT_EQ(text ? familyOf(text) : QString(), family);
                              });
    OpenDialog od;
    inspectModal<QFileDialog>([&] { od.execute(nullptr); },
                              [&](QFileDialog *dialog) { EXPECT_EQ(familyOf(dialog), family); });
    ColorDialog colours;
    inspectModal<QColorDialog>([&] { colours.execute(nullptr); },
                               [&](QColorDialog *dialog) { EXPECT_EQ(familyOf(dialog), family); });
}

TEST_F(ApplicationLookTest, AFormStaysLeftToRightInARightToLeftLanguage)
{
    startIn("he_IL");
    // Guards the checks below: were the application left-to-right, the form would pass them
    // without applyFormLook() doing anything.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft) << "Qt's own dialogs follow the language";
    QWidget form;
    applyFormLook(&form);
    // Created after the look is applied and given no direction itself, so it shows that children
    // inherit the form's direction and not the application's.
    auto *label = new QLabel(QStringLiteral("x"), &form);
    EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace novu::testing
