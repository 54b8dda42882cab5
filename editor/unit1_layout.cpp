// The layout value fields: each moves, sizes or styles its element on the preview.
#include "unit1.h"

namespace novu {

void TForm1::Edit58Change(QObject *)
{
}

void TForm1::Edit59Change(QObject *)
{
}

void TForm1::Edit60Change(QObject *)
{
}

void TForm1::Edit61Change(QObject *)
{
}

void TForm1::Edit62Change(QObject *)
{
}

void TForm1::Edit63Change(QObject *)
{
}

void TForm1::Edit64Change(QObject *)
{
}

void TForm1::Edit65Change(QObject *)
{
}

void TForm1::Edit66Change(QObject *)
{
}

void TForm1::Edit67Change(QObject *)
{
}

void TForm1::Edit68Change(QObject *)
{
}

void TForm1::Edit69Change(QObject *)
{
}

void TForm1::Edit70Change(QObject *)
{
}

void TForm1::Edit71Change(QObject *)
{
}

void TForm1::Edit73Change(QObject *)
{
}

void TForm1::Edit74Change(QObject *)
{
}

void TForm1::Edit75Change(QObject *)
{
}

void TForm1::Edit76Change(QObject *)
{
}

void TForm1::Button23Click(QObject *)
{
}

} // namespace novu
