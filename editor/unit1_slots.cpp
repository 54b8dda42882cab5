// The slot rows: browsing for a slot's picture, storing and loading a slot path, moving a
// picture by its x and y fields.
#include "unit1.h"

namespace novu {

void TForm1::Button3Click(QObject *Sender)
{
    Q_UNUSED(Sender);
}

void TForm1::Edit1Change(QObject *Sender)
{
    Q_UNUSED(Sender);
}

void TForm1::Edit11Change(QObject *Sender)
{
    Q_UNUSED(Sender);
}

void TForm1::BrowseSlotFile(int n)
{
    Q_UNUSED(n);
}

void TForm1::SlotPathChanged(int n)
{
    Q_UNUSED(n);
}

} // namespace novu
