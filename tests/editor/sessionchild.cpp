// The window as a process of its own for the session test: it makes the edits of sessionedits.h
// over the program folder it is given, says "saved" once the session file holds them, and runs
// until it is killed.
#include "sessionedits.h"

#include "platform/services.h"

#include <QApplication>

#include <cstdio>

namespace {

/// A box would wait for a click nobody makes: the child says the message and ends instead.
class FailingErrorReport : public novu::ErrorReport
{
public:
    FailingErrorReport() : ErrorReport(QStringLiteral("session_child")) { }

protected:
    void present(QWidget *, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "error report: %s\n", text.toLocal8Bit().constData());
        std::exit(3);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: session_child PROGRAM_FOLDER/ PICTURE_FOLDER\n");
        return 2;
    }
    novu::OpenDialog od;
    novu::ColorDialog colors;
    FailingErrorReport errors;
    novu::EventPump pump;
    novu::Shell shell;
    novu::TForm1 form({od, colors, errors, pump, shell, QString::fromLocal8Bit(argv[1])});
    form.show();
    QObject::connect(&form, &novu::TForm1::sessionWritten, [](const QString &failure) {
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "session not written: %s\n", failure.toLocal8Bit().constData());
            std::exit(4);
        }
        std::puts("saved");
        std::fflush(stdout);
    });
    // All of them before the event loop runs, so the first write holds every one.
    novu::testing::makeEdits(form, novu::testing::sessionEdits(QString::fromLocal8Bit(argv[2])));
    return QApplication::exec();
}
