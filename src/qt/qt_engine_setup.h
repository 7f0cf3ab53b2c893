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
// registered. Unless SoftwareComposition() says otherwise, neither the
// engine nor the toolkit loads the graphics driver.
void PrepareWebEngineEnvironment();

// Called once the QApplication exists: what PrepareWebEngineEnvironment set
// only for the toolkit's start (no OpenGL) is taken back, so that programs
// started from this one (a browser for a link) do not inherit it.
void ForgetStartOnlyEnvironment();

// Whether the web view composes its pages in software, without OpenGL, for
// the scene graph backend the user named in QT_QUICK_BACKEND (none, or
// "software"); any other backend keeps the engine's OpenGL.
bool SoftwareComposition(const QByteArray& quickBackend);

// The engine's flags: the user's own first, as given, then the program's
// that the user did not give: no network attempts of the engine's own, and
// the settings that save memory without changing what a page shows (without
// the sandbox, no zygote processes; with software composition, no GPU).
QByteArray EngineFlags(const QByteArray& userFlags, bool sandboxOff, bool softwareComposition);

// Keeps the toolkit's and the engine's start-up reports and warnings off
// standard error unless DebugOutputWanted(); fatal errors and criticals
// always pass. The program's own warnings do not go through Qt's logging and
// are not touched.
void InstallQuietLogging();

}  // namespace vantrel::qt
