#pragma once

namespace vantrel::qt {

// Environment the web engine reads when it starts; call before the
// QApplication is created. The engine's sandbox stays on, except for a
// process running as root, where the engine cannot start with it. The engine
// is told to make no network attempts of its own, and the viewer's scheme is
// registered.
void PrepareWebEngineEnvironment();

}  // namespace vantrel::qt
