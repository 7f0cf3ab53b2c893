#pragma once

namespace vantrel::qt {

// Starts the program: the window on the library beside the executable.
int RunApplication(int argc, char** argv);

}  // namespace vantrel::qt
