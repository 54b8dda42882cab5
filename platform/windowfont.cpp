#include "windowfont.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace novu {

QFont windowFont()
{
    // The named families first, in order of likeness; then whatever else can show Japanese, so
    // that no character falls back to a font chosen by the system (often a fixed-pitch one).
    QStringList families{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                         QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
    for (const QString &family : japaneseFamilies())
        if (!families.contains(family))
            families << family;
    QFont font;
    font.setFamilies(families);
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
}

} // namespace novu
