/*
 * Runs the Qt application and returns its result as exit status.
 */
#include "qt/qt_application.h"

int main(int argc, char** argv) { return vantrel::qt::RunApplication(argc, argv); }
