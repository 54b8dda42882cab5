#pragma once

#include <QFont>
#include <QStringList>

#include <thread>

class QWidget;

namespace novu {

/// The font every window of the tool uses: "ＭＳ Ｐゴシック" where it exists, else its stand-in
/// IPAPGothic, else any Japanese font; 12 pixels high.
QFont windowFont();

/// The families installed that can show Japanese text, as the font database lists them.
QStringList japaneseFamilies();

/// The look a form starts with: the window font, the button-face background, the focus cue shown
/// from the start, and left to right whatever the language of Qt's own texts.
void applyFormLook(QWidget *form);

/// Loads the system's font configuration (its rules and the caches of the installed fonts: a fifth
/// of the work of a window's start) on a thread of its own while the application connects to the
/// display, which is mostly waiting; Qt's font database then finds it loaded. Wait before the first
/// font is asked for, or Qt loads a second one beside it. Where no thread can be started, Qt loads
/// it as it would alone.
class FontConfigurationLoad
{
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad &) = delete;
    FontConfigurationLoad &operator=(const FontConfigurationLoad &) = delete;

    /// Returns once the configuration is loaded; at once after the first time.
    void wait();

private:
    std::thread mThread;
};

} // namespace novu
