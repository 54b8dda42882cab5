#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace novu {

/// The About dialog: the program's picture, name and version, and "OK". Made once, hidden, and
/// shown modally as often as asked; each showing is centred on the screen with the focus on "OK".
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void Button1Click(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centreOnScreen();

    QPushButton *mButton1 = nullptr;
};

} // namespace novu
