// The window in a session whose locale writes numbers with a decimal comma
// (de_DE.UTF-8, set in the environment before the application starts, as a
// user's session sets it): every number the program shows or exports is
// written as in the C locale, with a point.
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QLabel>

#include "gui/support/conductor_library.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "platform/file_system.h"
#include "qt/qt_graph_readout.h"
#include "qt/qt_graph_tools.h"
#include "qt/qt_surface.h"
#include "graphs/graph_export.h"
#include "run/run_control.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// In the environment before main builds the application, which takes its
// locale from there as every program of the session does.
const bool kSessionLocale = [] {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    return true;
}();

TEST(DecimalCommaWindow, NumbersShownAndExportedAreWrittenWithAPoint) {
    // The application took the session's locale when it started.
    const std::lconv* c = std::localeconv();
    if (!c || std::string(c->decimal_point) != ",")
        GTEST_SKIP() << "no locale with a decimal comma here (de_DE.UTF-8 is not installed): "
                     << std::setlocale(LC_NUMERIC, nullptr);

    ProgramFolder folder;
    const std::string problem = WriteSmallConductor(folder);
    auto window = StartWindow(folder.Path());
    ASSERT_TRUE(WaitForPage(window->Viewer(), problem));
    Find<QPushButton>(*window, "cmdRun0")->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->Core().Run().Running(); }));

    // The run's outcome in the status line.
    const QString finished = Find<QLabel>(*window, "lblRunStatus")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Finished: 10 steps in \\d+\\.\\d s$")).match(finished).hasMatch())
        << finished.toStdString();

    // The readout under the pointer: node 7 of the conductivity.
    qt::QtSurface& main = window->MainSurface();
    const QPointF at = main.PointAt(2800, 1350);
    QCursor::setPos(main.Widget()->mapToGlobal(at.toPoint()));
    QMouseEvent move(QEvent::MouseMove, at, main.Widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(main.Widget(), &move);
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Conductivity G (S/m) at x = 0.07 m: 0.002");
    EXPECT_EQ(window->GraphTools().Readout().Shown(), "Conductivity G (S/m) at x = 0.07 m: 0.002");

    // Copy Values and Save Data As of the main area's graphs.
    const GraphTarget target{GraphTarget::Kind::Main, 0};
    window->Core().Export().Choose(target, kCopyValues);
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, window->Core().Export().ValuesText(target));
    EXPECT_EQ(copied.rfind("node\tG (S/m)\n0\t0.002\n", 0), 0u) << copied;
    EXPECT_EQ(copied.find(','), std::string::npos) << copied;
}

}  // namespace
}  // namespace vantrel::test
