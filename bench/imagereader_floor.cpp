// The floor of a picture command's start-up: a bare Qt core application that reads the picture
// named by its argument with Qt's own reader.
#include <QCoreApplication>
#include <QImageReader>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return argc > 1 && !QImageReader(QString::fromLocal8Bit(argv[1])).read().isNull() ? 0 : 1;
}
