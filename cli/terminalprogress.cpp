/*
 * Draws the progress of combine or split as one line on standard error, redrawn in place by a
 * carriage return, and runs their work under it.
 */
#include "terminalprogress.h"

#include "console.h"
#include "windowtexts.h"

#include "skin/errors.h"
#include "skin/system.h"

#include <QCoreApplication>

#include <cstdio>

namespace novu::cli {

namespace {

constexpr int BarWidth = 38;

} // namespace

TerminalProgress::TerminalProgress(bool quiet) : mEnabled(!quiet && system::isTerminal(stderr)) { }

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::setProgress(int maximum, int position)
{
    if (!mEnabled || maximum <= 0)
        return;
    // Whole-number division rounds down: position 50 of 200 fills 38 * 50 / 200 = 9 cells.
    // Clamping keeps both fill counts from going negative.
    const int filled = BarWidth * qBound(0, position, maximum) / maximum;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(BarWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %d/%d", bar.constData(), position, maximum);
    std::fflush(stderr);
    mDrawn = true;
}

void TerminalProgress::pumpEvents()
{
    QCoreApplication::processEvents();
}

void TerminalProgress::finish()
{
    // Makes a second call harmless: after an error runWithProgress() ends the line itself, and the
    // destructor then adds no empty one.
    if (!mDrawn)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    mDrawn = false;
}

int runWithProgress(bool quiet, const std::function<int(ProgressObserver &)> &work)
{
    TerminalProgress progress(quiet);
    try {
        return work(progress);
    } catch (const SkinError &error) {
        progress.finish();
        printError(reportText(inUserLanguage(error.text())));
        return ExitProblem;
    }
}

} // namespace novu::cli
