// Test entry point. Widget tests get a QApplication on the offscreen platform, so they run
// without a display; tests of the core layers get a QCoreApplication, so nothing in them can
// lean on a GUI by accident. Every test sees the same fonts, on any machine.
#ifdef NOVU_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The tests' own fonts and no others (tests/fonts.conf.in), whatever the machine has.
    qputenv("FONTCONFIG_FILE", NOVU_TEST_FONTCONFIG);
#ifdef NOVU_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
