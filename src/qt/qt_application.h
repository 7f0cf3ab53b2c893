#pragma once

namespace vantrel::qt {

// Starts the program: the window on the library in use (one given on the
// command line or in VANTREL_LIBRARY, the installed one, or the user's own
// copy of it when the installed one cannot be written).
int RunApplication(int argc, char** argv);

}  // namespace vantrel::qt
