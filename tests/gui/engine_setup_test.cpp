// The flags the web engine is started with: the user's own kept as given,
// the program's added once each, no zygote only where the sandbox is off,
// and no GPU where the view composes in software.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QQuickWindow>

#include "qt/qt_engine_setup.h"

namespace vantrel::test {
namespace {

constexpr const char* kQuiet =
    "--disable-background-networking --disable-component-update --disable-domain-reliability "
    "--disable-breakpad --no-pings --dns-prefetch-disable";

TEST(EngineFlags, TheUsersFlagsComeFirstAndEachOfTheProgramsIsAddedOnce) {
    const QByteArray quiet(kQuiet);
    const struct {
        const char* user;
        bool sandboxOff;
        bool software;
        QByteArray expected;
    } cases[] = {
        {"", false, false, quiet},
        {"", true, false, quiet + " --no-zygote"},
        {"", false, true, quiet + " --disable-gpu"},
        {"", true, true, quiet + " --no-zygote --disable-gpu"},
        {"--disable-gpu", false, true, "--disable-gpu " + quiet},
        // The user's own flags stay first, as given; none is repeated.
        {"--force-dark-mode --no-pings", false, false,
         "--force-dark-mode --no-pings --disable-background-networking --disable-component-update "
         "--disable-domain-reliability --disable-breakpad --dns-prefetch-disable"},
        // A sandbox the user switched off has no zygote either.
        {"--no-sandbox", false, false, "--no-sandbox " + quiet + " --no-zygote"},
        {"--no-zygote", true, false, "--no-zygote " + quiet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(qt::EngineFlags(c.user, c.sandboxOff, c.software), c.expected);
    }
}

TEST(EngineSetup, TheViewComposesInSoftwareUnlessTheUserNamesAnotherBackend) {
    EXPECT_TRUE(qt::SoftwareComposition(""));
    EXPECT_TRUE(qt::SoftwareComposition("software"));
    EXPECT_FALSE(qt::SoftwareComposition("rhi"));
    EXPECT_FALSE(qt::SoftwareComposition("openvg"));
}

// The test process is set up as the program is: software scene graph, and the
// toolkit's no-OpenGL choice not left behind for the programs it starts. With
// another backend named, the engine's own way: OpenGL contexts shared with
// the widgets'.
TEST(EngineSetup, TheStartLeavesSoftwareCompositionAndNoDriverChoiceBehind) {
    const bool software = qt::SoftwareComposition(qgetenv("QT_QUICK_BACKEND"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
    if (software) {
        EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
        EXPECT_NE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").indexOf("--disable-gpu"), -1);
    } else {
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    }
}

}  // namespace
}  // namespace vantrel::test
