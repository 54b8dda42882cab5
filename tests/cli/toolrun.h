#pragma once

// The command-line tests' shared ground: running the real novu-skin executable, and 19 real
// pictures to combine.
#include "skin/skinproject.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace novu::clitest {

struct ToolRun
{
    int exitCode = -1; ///< -1 when the program did not end normally
    QString out;
    QString err;
};

/// The language of a run's messages, as the user's environment chooses it. The tests never take the
/// machine's: a run is English unless a case asks otherwise.
struct Language
{
    const char *language = nullptr; ///< LANGUAGE
    const char *lcAll = nullptr;    ///< LC_ALL
    const char *lang = "C.UTF-8";   ///< LANG
};

/// A Japanese user's, in whose language novu-skin passes the window's texts on as they are.
inline constexpr Language Japanese{nullptr, nullptr, "ja_JP.UTF-8"};

inline QProcessEnvironment environmentFor(const Language &language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QLatin1String(name));
    const auto set = [&](const char *name, const char *value) {
        if (value)
            environment.insert(QLatin1String(name), QString::fromUtf8(value));
    };
    set("LANGUAGE", language.language);
    set("LC_ALL", language.lcAll);
    set("LANG", language.lang);
    return environment;
}

inline ToolRun runTool(const QStringList &args, const QString &workingFolder = {}, const Language &language = {},
                       const QString &program = QStringLiteral(NOVU_SKIN_EXE))
{
    QProcess process;
    process.setProgram(program);
    process.setProcessEnvironment(environmentFor(language));
    process.setArguments(args);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline QString corpus(const QString &relative)
{
    return QStringLiteral(NOVU_CORPUS_DIR "/") + relative;
}

/// 19 real pictures of all four kinds that the window's loader takes, of sizes below, across and
/// far beyond one block.
inline QStringList slotPictures()
{
    // clang-format off
    static const char *const names[SkinProject::SlotCount] = {
        "bmp/g/rgb24.bmp",   "bmp/g/pal1.bmp",       "bmp/g/pal4.bmp",         "bmp/g/pal8.bmp",
        "bmp/g/pal4rle.bmp", "bmp/g/rgb16.bmp",      "bmp/g/pal8os2.bmp",      "bmp/g/pal8w124.bmp",
        "bmp/g/rgb32.bmp",   "ico/g/image-rs-smile.ico", "emf/g/libgdiplus-test.emf",
        "wmf/g/libwmf-arrow01.wmf", "ico/g/dotnet-16x16_one_entry_4bit.ico", "wmf/g/libwmf-formula1.wmf",
        "bmp/g/pal8topdown.bmp", "bmp/g/pal1bg.bmp", "emf/g/pillow-drawing.emf", "bmp/g/rgb16-565.bmp",
        "bmp/g/pal8nonsquare.bmp"};
    // clang-format on
    QStringList paths;
    for (const char *name : names)
        paths.append(corpus(QString::fromLatin1(name)));
    return paths;
}

} // namespace novu::clitest
