#pragma once

#include "skin/userlanguage.h"

#include <QCoreApplication>

#include <memory>

namespace novu::cli {

/// The Qt application object of one run, owned by main. A core one at first: files, bitmaps and
/// icons need no more, and it starts in a fraction of a Gui one's time and memory. A metafile
/// draws its text with fonts, which need the Gui application: the picture commands put one in
/// the core one's place when the first metafile comes (see pictures.h).
struct ApplicationSlot
{
    /// Qt sees no arguments of ours: a file named like one of its options stays a file.
    explicit ApplicationSlot(char *programPath) : argv{programPath, nullptr} { }

    /// Makes the application of the kind asked, in place of the one before, with the user's
    /// translation installed.
    template <typename Application> void makeApplication()
    {
        // One application object at a time: the one before goes first.
        const QString name = QCoreApplication::applicationName();
        application.reset();
        application = std::make_unique<Application>(argc, argv);
        QCoreApplication::setApplicationName(name);
        if (!translation)
            translation = std::make_unique<UserTranslation>(QStringLiteral("novu-skin"));
        translation->install();
    }

    int argc = 1; ///< Qt keeps a reference to the count for the application's lifetime
    char *argv[2];
    std::unique_ptr<UserTranslation> translation; ///< outlives the applications it is installed in
    std::unique_ptr<QCoreApplication> application;
};

} // namespace novu::cli
