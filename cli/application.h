#pragma once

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

    int argc = 1; ///< Qt keeps a reference to the count for the application's lifetime
    char *argv[2];
    std::unique_ptr<QCoreApplication> application;
};

} // namespace novu::cli
