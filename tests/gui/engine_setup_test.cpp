// The flags the web engine is started with: the user's own kept as given,
// the program's added once each, and no zygote only where the sandbox is off.
#include <gtest/gtest.h>
#include <QByteArray>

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
        QByteArray expected;
    } cases[] = {
        {"", false, quiet},
        {"", true, quiet + " --no-zygote"},
        // The user's own flags stay first, as given; none is repeated.
        {"--force-dark-mode --no-pings", false,
         "--force-dark-mode --no-pings --disable-background-networking --disable-component-update "
         "--disable-domain-reliability --disable-breakpad --dns-prefetch-disable"},
        // A sandbox the user switched off has no zygote either.
        {"--no-sandbox", false, "--no-sandbox " + quiet + " --no-zygote"},
        {"--no-zygote", true, "--no-zygote " + quiet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(qt::EngineFlags(c.user, c.sandboxOff), c.expected);
    }
}

}  // namespace
}  // namespace vantrel::test
