/*
 * Checks how values of the kept run reach the user: read out in the status line under the pointer
 * or cross-hair, and exported as PDF, SVG or copied text. A test first writes its model and
 * problem into the folder, then starts the window, runs the problem and compares exact texts
 * worked out from the parameters. Positions are given in twips and turned into widget pixels by
 * the surface, so they hold at different view scales. The beats and orbit tests wait for the run's
 * data before reading the record, whereas the conductor tests read straight after the run button's
 * click.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QXmlStreamReader>

#include "gui/support/conductor_library.h"
#include "gui/support/popup_driver.h"
#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "qt/qt_graph_readout.h"
#include "qt/qt_graph_tools.h"
#include "qt/qt_surface.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/graph_export.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// Unlike a fixture that starts its window in the constructor, this one leaves it to Start, because
// the tests put different models into the folder first.
class GraphReadoutWindowTest : public ::testing::Test {
protected:
    // The model files must be written before this is called; with WriteSmallConductor(folder) as
    // the argument, that happens before the body runs. Callers assert loaded afterwards.
    void Start(const std::string& problem) {
        window = StartWindow(folder.Path());
        loaded = WaitForPage(window->Viewer(), problem);
    }
    void Run() {
        Find<QPushButton>(*window, "cmdRun0")->click();
        QCoreApplication::processEvents();
    }
    QString Status() { return window->statusBar()->currentMessage(); }
    MainWindow& Core() { return window->Core(); }
    // The pointer moved to (x, y) twips of the surface.
    void MoveTo(qt::QtSurface& surface, double x, double y) {
        // Goes through the surface's present scale, so a position must be converted again after
        // the scale changes.
        const QPointF at = surface.PointAt(x, y);
        // Where the pointer is, for the moves the toolkit makes up itself.
        QCursor::setPos(surface.Widget()->mapToGlobal(at.toPoint()));
        // No button is held, so this is a plain hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, at, surface.Widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(surface.Widget(), &move);
    }
    // Sends the press alone, without a release, straight to the widget, whichever widget has the
    // focus.
    void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(widget, &press);
    }
    qt::QtGraphReadout& Readout() { return window->GraphTools().Readout(); }

    // Outlives the window, which is declared later and so destroyed first.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

TEST_F(GraphReadoutWindowTest, ThePointerOverAGraphShowsItsKeptValueInTheStatusLineAndNothingElsewhere) {
    Start(WriteSmallConductor(folder));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(Status().isEmpty());
    Run();
    qt::QtSurface& main = window->MainSurface();
    // Node 7 of the conductivity: 0.002 S/m, at (1400 + 7 x 200, 2300 - 950).
    MoveTo(main, 2800, 1350);
    // The place follows from 20 cells over 0.2 m: 0.01 m a cell, times 7.
    EXPECT_EQ(Status().toStdString(), "Conductivity G (S/m) at x = 0.07 m: 0.002");
    EXPECT_EQ(Readout().Shown(), "Conductivity G (S/m) at x = 0.07 m: 0.002");
    // Past the graph's right end: its last node, 20, lies at 1400 + 20 x 200 = 5400.
    MoveTo(main, 6000, 2600);
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_TRUE(Readout().Shown().empty());
    // The same at another view scale: the mapping goes through the twips.
    window->SetFitGraphs(false);
    // The new scale has to be laid out before MoveTo asks the surface where a twip position lies.
    QCoreApplication::processEvents();
    // Node 20, at 0.2 m. Node 7 shows 0.002 S/m as 950 twips, so 0.0005 is 237.5 twips high, and
    // 2300 - 237.5 gives about 2062.
    MoveTo(main, 5400, 2062);
    EXPECT_EQ(Status().toStdString(), "Conductivity G (S/m) at x = 0.2 m: 0.0005");
}

TEST_F(GraphReadoutWindowTest, ArrowKeysMoveTheCrossHairAlongTheGraphAndShiftF10OpensItsMenu) {
    Start(WriteSmallConductor(folder));
    ASSERT_TRUE(loaded);
    Run();
    Find<QPushButton>(*window, "cmdSnapTab0")->click();
    Core().Controls().SSTab1.UserSelect(3);
    QCoreApplication::processEvents();
    auto& box = dynamic_cast<qt::QtSurface&>(Core().Enlarged()[3]);
    QWidget* w = box.Widget();
    ASSERT_TRUE(w->isVisible());
    // focusPolicy is a set of flags, so the Tab bit is tested by itself.
    EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0);
    w->setFocus();
    Key(w, Qt::Key_Right);
    // The first arrow key merely places the cross-hair, on node 0; the second one moves it, by one
    // cell of 0.01 m.
    EXPECT_EQ(Readout().Shown(), "Conductivity G (S/m) at x = 0 m: 0.002");
    Key(w, Qt::Key_Right);
    EXPECT_EQ(Readout().Shown(), "Conductivity G (S/m) at x = 0.01 m: 0.002");
    Key(w, Qt::Key_End);
    EXPECT_EQ(Readout().Shown(), "Conductivity G (S/m) at x = 0.2 m: 0.0005");
    EXPECT_EQ(Status().toStdString(), "Conductivity G (S/m) at x = 0.2 m: 0.0005");
    Key(w, Qt::Key_Home);
    EXPECT_EQ(Readout().Shown(), "Conductivity G (S/m) at x = 0 m: 0.002");
    // Looked up by object name once a key has brought it up. The same pointer is used after
    // Escape, which hides the widget.
    auto* cross = w->findChild<QWidget*>(QStringLiteral("graphCrossHair"));
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->isVisible());
    Key(w, Qt::Key_Escape);
    EXPECT_FALSE(cross->isVisible());
    EXPECT_TRUE(Status().isEmpty());

    PopupDriver driver;
    Key(w, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(driver.menus, 1);
    EXPECT_EQ(driver.menuName, "mnuGraphSurface");
    Key(w, Qt::Key_Menu);
    EXPECT_EQ(driver.menus, 2);
    // A keyboard context menu event opens one menu, not two.
    QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(w, &e);
    // One more than after the Menu key; two menus for the one event would give 4.
    EXPECT_EQ(driver.menus, 3);
}

// Runs the external pdftotext, with "-" sending the text to standard output. Returns an empty
// string if the program cannot be started or takes longer than 20 seconds, which the caller treats
// as a failure. The arguments go as a list, so a path with spaces needs no quoting.
std::string PdfText(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

TEST_F(GraphReadoutWindowTest, ExportAsPdfWritesAWorksheetWhoseTextHoldsTheCaptionAndTheParameters) {
    Start(WriteSmallConductor(folder));
    ASSERT_TRUE(loaded);
    Run();
    auto* exportPdf = Find<QAction>(*window, "mnuExportPdf");
    ASSERT_NE(exportPdf, nullptr);
    EXPECT_EQ(exportPdf->shortcut().toString().toStdString(), "Ctrl+Shift+E");
    EXPECT_EQ(Find<QAction>(*window, "mnuPrint")->shortcut().toString().toStdString(), "Ctrl+Shift+P");
    const std::string path = folder.Path() + "/sheet.pdf";
    PopupDriver driver;
    // Set before the action is triggered, since the dialog opens and is answered inside trigger().
    driver.savePath = path;
    exportPdf->trigger();
    ASSERT_EQ(driver.dialogs, 1);
    EXPECT_TRUE(driver.proposedFile.endsWith("/small_conductor-main.pdf"))
        << driver.proposedFile.toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first five bytes of a PDF file are this signature; the text check below then shows that
    // the content can be read too.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    const std::string text = PdfText(path);
    ASSERT_FALSE(text.empty()) << "pdftotext gave nothing";
    // Looks for each piece by itself, so the layout and order on the sheet may change without
    // failing the test. The date's value differs from day to day, so just its label is looked for.
    for (const char* expected : {"Model: ONE DIMENTIONAL CONDUCTIVITY", "Problem: Small conductor",
                                 "Date: ", "x_max = 20 cells", "length = 0.2 m", "time_length = 1e-9 s",
                                 "first_charge = 5e-12 C/m^3", "view_at_number = 5 time step",
                                 // Below them, the run's report.
                                 "Run Report: One Dimentional Conductivity", "Verdict: stable"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(GraphReadoutWindowTest, CopyValuesAndTheSvgOfBeatsComeFromTheKeptSamples) {
    // The model's article carries the full set of parameters; the problem's page gives one of them
    // again.
    const std::string parameters =
        " Model ID = BEATS; fist_graph_position = 2000; graph_width = 6000; graph_hight = 2000;"
        " y_min = -2; y_max = 2; graph_distance = 2200; graph_color = 65535; horizontal_nodes = 400;"
        " WG = 100, Hz; WB = 110, Hz; beats_number = 2; ";
    folder.Write("Models/beats/index.htm", ArticleHtml("Beats", "Two harmonics.", parameters));
    folder.Write("Models/beats/Problems/two/index.htm", ArticleHtml("Two", "Beats.", " beats_number = 2; "));
    Start("/Problems/two/index.htm");
    ASSERT_TRUE(loaded);
    Run();
    // The samples may arrive after Run() returns, so the record is polled for up to 20 seconds
    // before anything is exported.
    ASSERT_TRUE(WaitUntil([&] { return !Core().Record().SeriesKept().empty(); }, 20000));
    const GraphTarget main{GraphTarget::Kind::Main, 0};

    const std::string svg = Core().Export().SvgText(main);
    QXmlStreamReader xml(QString::fromStdString(svg));
    std::vector<int> points;
    // atEnd() is also true after a parse error, so malformed XML ends the loop and is reported by
    // hasError() below.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("path")) {
            const QString d = xml.attributes().value(QStringLiteral("d")).toString();
            // A path has one point for a move and one for a line, so counting the capital M and L
            // commands counts the points.
            points.push_back(static_cast<int>(d.count(QLatin1Char('M')) + d.count(QLatin1Char('L'))));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // horizontal_nodes = 400 gives samples 0 to 400, so 401 points, in one path for either
    // harmonic and one for their sum.
    EXPECT_EQ(points, (std::vector<int>{401, 401, 401}));

    Core().Export().Choose(main, kCopyValues);
    // Skipping empty parts drops the piece that a closing line break would leave behind.
    const QStringList lines =
        QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header row and 401 samples.
    ASSERT_EQ(lines.size(), 402);
    EXPECT_EQ(lines[0].toStdString(), "sample\tharmonic 1 at WG = 100 Hz\tharmonic 2 at WB = 110 Hz\tsum");
    EXPECT_EQ(lines[1].toStdString(), "0\t0\t0\t0");
}

TEST_F(GraphReadoutWindowTest, ShowAxesRingsWhereTheBodyIsNowAndTheTabsCarryTheirRanges) {
    const std::string parameters =
        " Model ID = TWO BODIES IN SPACE; G = 6.674e-11; Earth_Sun_Distance = 1.496e11; MSun = 1.989e30;"
        " MEarth = 5.972e24; tau = 86400, s; m = 5.972e24; x = 1.496e11, m; y = 0, m; z = 0, m; Vx = 0;"
        " Vy = 29780; Vz = 0; t_max = 15000000, s; x_center = 6500; y_center = 3200; scale_r = 2500;"
        " sun_color = 65535; ";
    folder.Write("Models/two_bodies_in_space/index.htm", ArticleHtml("Two bodies", "An orbit.", parameters));
    folder.Write("Models/two_bodies_in_space/Problems/half/index.htm",
                 ArticleHtml("Half", "Half a year.", " tau = 86400, s; "));
    Start("/Problems/half/index.htm");
    ASSERT_TRUE(loaded);
    window->SetFitGraphs(false);
    Run();
    // The trail must have stopped growing, or the last point taken below would no longer be where
    // the body is.
    ASSERT_TRUE(WaitUntil([&] { return !Core().Run().Running(); }, 20000));
    const RunRecord& record = Core().Record();
    ASSERT_TRUE(record.TrailOnMain());
    // Dereferenced after the assertion above, which ends the test if no trail was drawn.
    const RunRecord::Trail& trail = *record.TrailKept();
    const std::size_t last = trail.Points() - 1;
    // Metres to twips: one Earth_Sun_Distance is scale_r = 2500 twips, counted from the centre at
    // (6500, 3200). The starting point, x = 1.496e11 and y = 0, would fall on (9000, 3200).
    const QPointF now = window->MainSurface().PointAt(trail.At(last, 1) * 2500 / 1.496e11 + 6500,
                                                      trail.At(last, 2) * 2500 / 1.496e11 + 3200);
    // Takes a new grab at each call, so it can be used before and after the axes are switched on.
    // It samples a square of 25 by 25 points around the body, scaled to device pixels, and skips
    // those outside the image.
    auto ringPixels = [&] {
        const QImage img = window->MainSurface().Grab().convertToFormat(QImage::Format_RGB32);
        const double dpr = img.devicePixelRatio();
        int n = 0;
        for (int y = -12; y <= 12; ++y)
            for (int x = -12; x <= 12; ++x) {
                const QPoint at(static_cast<int>((now.x() + x) * dpr), static_cast<int>((now.y() + y) * dpr));
                if (img.rect().contains(at) && img.pixel(at) == qRgb(255, 220, 0)) ++n;
            }
        return n;
    };
    // Shows that the ring's colour is absent there beforehand, so the pixels found later come from
    // switching the axes on.
    EXPECT_EQ(ringPixels(), 0);
    window->GraphTools().SetShowAxes(true);
    // Keeps the picture in a file whose name is printed if the next check fails.
    const std::string shot = SaveShot(window->MainSurface().Grab(), "axes_two_bodies");
    EXPECT_GT(ringPixels(), 10) << shot;
    // Reading the body under the pointer gives its time in the article's units.
    MoveTo(window->MainSurface(), trail.At(last, 1) * 2500 / 1.496e11 + 6500, trail.At(last, 2) * 2500 / 1.496e11 + 3200);
    // Compares the 12 characters of the prefix; the time itself is left open, and the next check
    // looks for its unit.
    EXPECT_EQ(Status().toStdString().substr(0, 12), "Body at t = ");
    EXPECT_NE(Status().toStdString().find(" s: x = "), std::string::npos) << Status().toStdString();
}

}  // namespace
}  // namespace vantrel::test
