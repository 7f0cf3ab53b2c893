// The gui tests share one QApplication for the whole process. Listing the
// tests (as CTest does when it discovers them) needs no display.
#include <cstring>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "qt/qt_engine_setup.h"

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();

    QByteArray platform = qgetenv("VANTREL_QPA");
    if (platform.isEmpty()) platform = "offscreen";
    qputenv("QT_QPA_PLATFORM", platform);
    // Offscreen tests draw into images and need no display: kept off GLX, the
    // engine renders in software whether or not a DISPLAY is set, so the
    // tests see the same engine on every machine and load no GL driver.
    if (platform == "offscreen" && !qEnvironmentVariableIsSet("QT_QPA_OFFSCREEN_NO_GLX"))
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    vantrel::qt::PrepareWebEngineEnvironment();
    // The user's settings (the Speed kept from the last start) are never the
    // real user's: every window and every program a test starts keeps its
    // settings in a folder of the test run's own, gone at its end.
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    vantrel::qt::ForgetStartOnlyEnvironment();
    return RUN_ALL_TESTS();
}
