/*
 * Builds a fixed-size modal box whose children sit at pixel positions with no layout. The
 * constructor creates the picture, labels and button once; each showing then passes through
 * showEvent, which places the box and sets the focus again. A button click ends in close(), while
 * a plain Escape is swallowed before QDialog sees it.
 */
#include "unit2.h"

#include "platform/windowfont.h"
#include "resourceicon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace novu {

namespace {

QLabel *newLabel(QWidget *parent, const char *name, QPoint at, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    // No layout sizes the label, so it must take its size from the caption here.
    label->adjustSize();
    return label;
}

} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    applyFormLook(this);
    setFixedSize(184, 143);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(resourceIcon(QStringLiteral(":/novu/about.ico")));
    picture->move(8, 8);
    picture->adjustSize(); // auto-size: the picture's 32 x 32

    newLabel(this, "Label1", {48, 24}, QStringLiteral("NOVU用SKIN作成TooL"));
    newLabel(this, "Label2", {80, 48}, QStringLiteral("Ver" NOVU_VERSION "β"));

    mButton1 = new QPushButton(QStringLiteral("OK"), this);
    mButton1->setObjectName(QStringLiteral("Button1"));
    mButton1->setGeometry(104, 104, 75, 25);
    connect(mButton1, &QPushButton::clicked, this, [this] { Button1Click(mButton1); });
}

void TForm2::Button1Click(QObject *)
{
    close(); // a modal dialog closed this way hides, and exec() returns
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen();
    mButton1->setFocus(Qt::OtherFocusReason);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel button, so Escape closes nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own handler would reject the dialog on Escape, so the event must end here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    // The whole frame is centred because move() places the frame's corner, not the client area's.
    // A 184 x 143 frame on a 1920 x 1080 screen at 0, 0 lands at 868, 468.
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

} // namespace novu
