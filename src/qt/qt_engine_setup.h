#pragma once

#include <QByteArray>

namespace vantrel::qt {

// Environment the web engine reads when it starts; call before the
// QApplication is created. The engine's sandbox stays on, except for a
// process running as root, where the engine cannot start with it. The engine
// is told to make no network attempts of its own, and the viewer's scheme is
// registered.
void PrepareWebEngineEnvironment();

// The engine's flags: the user's own first, as given, then the program's
// that the user did not give: no network attempts of the engine's own, and
// the settings that save memory without changing what a page shows (no
// script compiler; without the sandbox, no zygote processes).
QByteArray EngineFlags(const QByteArray& userFlags, bool sandboxOff);

}  // namespace vantrel::qt
