#pragma once

#include <QByteArray>

namespace vantrel::qt {

// Whether the toolkit's and the web engine's own log lines should reach
// standard error: only when VANTREL_DEBUG is 1.
bool DebugOutputWanted();

// Environment the web engine reads when it starts; call before the
// QApplication is created. The engine's sandbox stays on, except for a
// process running as root, where the engine cannot start with it. The engine
// is told to make no network attempts of its own and to log nothing but
// fatal errors unless DebugOutputWanted(), and the viewer's scheme is
// registered.
void PrepareWebEngineEnvironment();

// The engine's flags: the user's own first, as given, then the program's
// that the user did not give: no network attempts of the engine's own, and
// the settings that save memory without changing what a page shows (without
// the sandbox, no zygote processes).
QByteArray EngineFlags(const QByteArray& userFlags, bool sandboxOff);

// Keeps the toolkit's and the engine's start-up reports and warnings off
// standard error unless DebugOutputWanted(); fatal errors and criticals
// always pass. The program's own warnings do not go through Qt's logging and
// are not touched.
void InstallQuietLogging();

}  // namespace vantrel::qt
