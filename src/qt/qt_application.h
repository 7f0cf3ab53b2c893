#pragma once

#include <string>

namespace vantrel::qt {

// Starts the program: the command line first (--help, --version and a
// refused option end it at once, without a window), then the window on the
// library in use (the library of an article given on the command line, one
// given with --library or in VANTREL_LIBRARY, the installed one, or the
// user's own copy of it when the installed one cannot be written).
int RunApplication(int argc, char** argv);

// What the desktop knows the program by, on the application object: its
// name and version, the desktop entry's name org.vantrel.Vantrel (docks and
// task bars match its windows to the entry by it) and its icon.
void DescribeApplication(const std::string& executableFolder);
// All of that but the icon.
void NameApplication();

}  // namespace vantrel::qt
