// The floor of novu-skin's start-up: a bare Qt core application that starts and ends.
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
