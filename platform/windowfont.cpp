#include "windowfont.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QPalette>
#include <QWidget>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace novu {

namespace {

/// Keeps what Qt would undo each time a form is shown. Qt shows which control has the focus only
/// once the keyboard has moved it, and forgets that on every showing; but Enter and Space act on
/// the focused button from the first moment, so the cue shows from the first moment. The form's
/// menus are windows of their own and would take the direction of Qt's language, not the form's.
class FormLookKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *form = static_cast<QWidget *>(watched);
            form->setAttribute(Qt::WA_KeyboardFocusChange);
            for (QMenu *menu : form->findChildren<QMenu *>())
                menu->setLayoutDirection(form->layoutDirection());
        }
        return false;
    }
};

/// The families the window font asks for, decided once: the first of the named ones in order of
/// likeness that is installed; else every family that can show Japanese, so that no character
/// falls back to a font chosen by the system (often a fixed-pitch one). Naming only families that
/// exist spares every text the font matcher's search for the missing ones.
const QStringList &windowFamilies()
{
    static const QStringList families = [] {
        const QStringList named{QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
                                QStringLiteral("IPAPGothic"),       QStringLiteral("IPA Pゴシック"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
        for (const QString &family : named)
            if (QFontDatabase::hasFamily(family))
                return QStringList{family};
        return japaneseFamilies();
    }();
    return families;
}

} // namespace

QFont windowFont()
{
    QFont font;
    font.setFamilies(windowFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QStringList japaneseFamilies()
{
    return QFontDatabase::families(QFontDatabase::Japanese);
}

void applyFormLook(QWidget *form)
{
    form->setFont(windowFont());
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    // The controls stand at fixed places: a right-to-left language of Qt's texts must not mirror them.
    form->setLayoutDirection(Qt::LeftToRight);
    form->installEventFilter(new FormLookKeeper(form));
}

FontConfigurationLoad::FontConfigurationLoad()
{
#ifndef _WIN32 // Windows has no font configuration to load: its fonts are the system's
    try {
        mThread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the font database loads the configuration when it is first asked.
    }
#endif
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    wait();
}

void FontConfigurationLoad::wait()
{
    if (mThread.joinable())
        mThread.join();
}

} // namespace novu
