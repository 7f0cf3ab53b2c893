#include "qt/qt_main_window.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWebEngineView>

#include "library/paths.h"
#include "qt/qt_accessibility.h"
#include "qt/qt_control_binding.h"
#include "qt/qt_control_panel.h"
#include "qt/qt_first_expose.h"
#include "qt/qt_graph_menu.h"
#include "qt/qt_graph_tools.h"
#include "qt/qt_pane_cover.h"
#include "qt/qt_parameters_window.h"
#include "qt/qt_models_menu.h"
#include "qt/qt_problems_menu.h"
#include "qt/qt_run_report_window.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_startup_trace.h"
#include "qt/qt_surface.h"
#include "qt/qt_tab_strip.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_text_pane.h"
#include "qt/qt_units.h"
#include "qt/qt_values_form.h"
#include "qt/qt_viewer.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/slide_replay.h"
#include "ui/main_window.h"

namespace vantrel::qt {

namespace {

// While the startup sequence runs, the window keeps its first frame and
// paints once the sequence has ended: the steps on the way (the model's
// article shown as text, then the problem) are not drawn one by one. Any
// other window that opens meanwhile (a message box, a menu), or a sequence
// longer than a quarter of a second, lets the window paint again at once.
class StartupPaintHold : public QObject {
public:
    explicit StartupPaintHold(QWidget& window) : m_window(window) {
        m_window.setUpdatesEnabled(false);
        qApp->installEventFilter(this);
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, this, [this] { Release(); });
        m_limit.start(250);
    }
    ~StartupPaintHold() override { Release(); }
    StartupPaintHold(const StartupPaintHold&) = delete;
    StartupPaintHold& operator=(const StartupPaintHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType() && watched != &m_window &&
            static_cast<QWidget*>(watched)->isWindow())
            Release();
        return false;
    }

private:
    void Release() {
        if (m_released) return;
        m_released = true;
        qApp->removeEventFilter(this);
        m_limit.stop();
        m_window.setUpdatesEnabled(true);
        // A repaint that came while the window was held was refused, and Qt
        // asks for no other while what it left dirty is still dirty: without
        // this request the window would keep its first frame until it is
        // next resized or exposed, which may never happen.
        QCoreApplication::postEvent(&m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    QWidget& m_window;
    QTimer m_limit;
    bool m_released = false;
};

}  // namespace

QtMainWindow::QtMainWindow(Options options) : m_desktop(this), m_guard(m_desktop) {
    setObjectName(QStringLiteral("frmMain"));
    m_desktop.SetProgramFolder(options.programFolder);

    // The main area's own surface fills the window under the menu bar; the
    // panes and the control panel lie over it.
    m_mainSurface = std::make_unique<QtSurface>(this, QtSurface::Sizing::FollowWidget);
    QWidget* area = m_mainSurface->Widget();
    area->setObjectName(QStringLiteral("frmMainSurface"));
    setCentralWidget(area);

    // The web engine is built once the window is on the screen (Load).
    m_viewer = std::make_unique<QtViewer>(area, true);
    m_viewer->SetViewName(QStringLiteral("txtProblem"));
    // Pages may read the library's files besides their own folder's.
    m_viewer->SetLibraryFolder(JoinPath(m_desktop.ProgramFolder(), "Models"));
    m_fraSnapShot = new QGroupBox(area);
    m_fraSnapShot->setObjectName(QStringLiteral("fraSnapShot"));
    // Over the black drawing surface the frame paints its own face.
    m_fraSnapShot->setAutoFillBackground(true);
    m_snapShot = std::make_unique<QtSurface>(m_fraSnapShot);
    m_snapShot->Widget()->setObjectName(QStringLiteral("picSnapShot"));
    m_tabStrip = std::make_unique<QtTabStrip>(area);
    m_enlarged0 = std::make_unique<QtSurface>(m_tabStrip->Page());
    m_enlarged0->Widget()->setObjectName(QStringLiteral("picEnlarged0"));

    m_core = std::make_unique<MainWindow>(
        PlatformParts{m_desktop, *m_mainSurface, *m_viewer, *m_snapShot, *m_enlarged0});
    MainControls& c = m_core->Controls();

    m_text = std::make_unique<QtTextPane>(c.txtProblemText, area, m_guard);
    BindFrame(c.fraSnapShot, m_fraSnapShot, Placement::FromTwips);
    m_tabStrip->Bind(c.SSTab1, m_guard);
    m_panel = std::make_unique<QtControlPanel>(area, c, m_guard);
    const int designPanelWidth = c.fraMain.Width();
    const int designPanelHeight = c.fraMain.Height();
    m_panel->GrowToContents();
    // Under everything the core lays out: the run's progress and how it ended.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    auto* status = new QLabel(m_statusBar);
    status->setObjectName(QStringLiteral("lblRunStatus"));
    m_statusBar->addWidget(status, 1);
    auto* runOf = new QLabel(m_statusBar);
    runOf->setObjectName(QStringLiteral("lblRunOf"));
    m_statusBar->addPermanentWidget(runOf);
    auto* pictureRuns = new QLabel(m_statusBar);
    pictureRuns->setObjectName(QStringLiteral("lblPictureRuns"));
    pictureRuns->setAccessibleName(QStringLiteral("Runs in the picture"));
    // Set apart from the run's name beside it.
    pictureRuns->setStyleSheet(
        QStringLiteral("QLabel { border-left: 1px solid palette(mid); padding-left: 6px; margin-left: 4px; }"));
    m_statusBar->addPermanentWidget(pictureRuns);
    // A long line (a failure's end, a long problem's name) is cut at the
    // window's edge; it never widens the window beyond the screen.
    for (QLabel* label : {status, runOf, pictureRuns}) label->setMinimumWidth(1);
    setStatusBar(m_statusBar);
    BindLabel(c.lblRunStatus, status);
    BindLabel(c.lblRunOf, runOf);
    BindLabel(c.lblPictureRuns, pictureRuns);
    BuildMenus();
    m_modelsMenu = std::make_unique<QtModelsMenu>(m_core->ModelsByTitle(), c, menuBar(), m_guard);
    m_problemsMenu = std::make_unique<QtProblemsMenu>(m_core->Problems(), c, menuBar(), m_guard);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) YieldAccessKeyToMenuBar(button);
    BindWindow();
    m_graphMenu =
        std::make_unique<QtGraphMenu>(*m_core, area, m_snapShot->Widget(), m_tabStrip->Page(), m_guard);
    m_slideSlider = std::make_unique<QtSlideSlider>(m_core->Replay().sldSnapShot, m_fraSnapShot,
                                                    m_snapShot->Widget(), m_guard);
    m_graphTools =
        std::make_unique<QtGraphTools>(*m_core, *this, *m_mainSurface, *m_snapShot, *m_graphMenu, m_guard);

    m_areaCover = std::make_unique<MainAreaCover>(
        *m_mainSurface,
        std::vector<QWidget*>{m_viewer->Widget(), m_text->Widget(), m_fraSnapShot, m_tabStrip->Widget()});
    m_viewer->SetEngineBuilt([this](QWebEngineView* view) { m_areaCover->Watch(view); });
    m_valuesForm = std::make_unique<QtValuesForm>(m_core->Values(), c.fraValues, c.mnuValues, area, m_guard);
    m_areaCover->Watch(m_valuesForm->Widget());
    m_noSlide = std::make_unique<PaneNotice>(c.lblNoSlide, m_fraSnapShot);
    m_noSlide->Widget()->setObjectName(QStringLiteral("lblNoSlide"));
    m_noEnlarged = std::make_unique<PaneNotice>(c.lblNoEnlarged, m_tabStrip->Widget());
    m_noEnlarged->Widget()->setObjectName(QStringLiteral("lblNoEnlarged"));

    // Work, Parameters in Use: one window beside this one, made when first asked for.
    m_core->SetParametersWindowOpener([this] {
        if (!m_parametersWindow)
            m_parametersWindow = new QtParametersWindow(m_core->Parameters(), m_guard, this);
        m_parametersWindow->Refresh();
        m_parametersWindow->show();
        m_parametersWindow->raise();
        m_parametersWindow->activateWindow();
    });
    // Work, Run Report: made when first asked for, filled again when a run
    // starts and when it ends.
    m_core->SetRunReportShower([this](bool raise) {
        if (!raise && !m_reportWindow) return;
        if (!m_reportWindow) m_reportWindow = new QtRunReportWindow(this);
        m_reportWindow->Show(m_core->LastRunReport(), m_core->RunGoing());
        if (!raise) return;
        m_reportWindow->show();
        m_reportWindow->raise();
        m_reportWindow->activateWindow();
    });

    // Ending the program closes the engine first, so no renderer is left.
    m_desktop.SetBeforeEnd([this] { m_viewer->Shutdown(); });

    // The graphs fit the window from the start; the filters go in after
    // the slide's slider's, so that it finds the slide placed anew.
    m_designSize = QSize(TwipsToPixels(c.frmMain.Width()), TwipsToPixels(c.frmMain.Height()));
    area->installEventFilter(this);
    m_panel->Widget()->installEventFilter(this);
    m_watching = true;
    SetFitGraphs(true);

    // The design size, grown by what the panel grew for a larger font, and
    // never larger than the screen. The growth in height keeps the main area
    // above the panel as high as designed, where the models draw.
    const int designRightMargin = c.frmMain.Width() - c.fraMain.Left() - designPanelWidth;
    const int width = std::max(c.frmMain.Width(), c.fraMain.Left() + c.fraMain.Width() + designRightMargin);
    const int height = c.frmMain.Height() + std::max(0, c.fraMain.Height() - designPanelHeight);
    // The status line adds its own height, so that the panel keeps its place.
    QSize size(TwipsToPixels(width), TwipsToPixels(height) + StatusLineHeight());
    if (QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
    StoreOuterSize();
    new QtAccessibility(*this);
}

QtMainWindow::~QtMainWindow() {
    // The members go before the widgets they watch.
    m_watching = false;
}

void QtMainWindow::BindWindow() {
    Form& form = m_core->Controls().frmMain;
    auto sync = [this, &form] {
        const QString title = DecodeCaption(form.Caption());
        if (windowTitle() != title) setWindowTitle(title);
        if (isEnabled() != form.Enabled()) setEnabled(form.Enabled());
    };
    form.SetObserver(sync);
    sync();
}

void QtMainWindow::BuildMenus() {
    MainControls& c = m_core->Controls();
    QMenuBar* bar = menuBar();
    auto context = [](const char* name) { return std::string("in ") + name + "_Click"; };
    using Entry = std::pair<MenuItem*, const char*>;
    auto menu = [&](MenuItem& item, const char* name, std::initializer_list<Entry> entries) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        BindMenuItem(item, m->menuAction(), m_guard, context(name));
        for (const Entry& e : entries) {
            // An entry without an item parts the menu's groups.
            if (!e.first) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(QString());
            a->setObjectName(QString::fromLatin1(e.second));
            BindMenuItem(*e.first, a, m_guard, context(e.second));
        }
    };
    // Run, Step and End are commands on the bar itself.
    auto command = [&](MenuItem& item, const char* name) {
        QAction* a = bar->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        BindMenuItem(item, a, m_guard, context(name));
    };

    menu(c.mnuFile, "mnuFile",
         {{&c.mnuSelectModel, "mnuSelectModel"},
          {&c.mnuSelectProblem, "mnuSelectProblem"},
          {&c.mnuSaveFromText, "mnuSaveFromText"},
          {&c.mnuSaveAs, "mnuSaveAs"}});
    menu(c.mnuView, "mnuView",
         {{&c.mnuText, "mnuText"},
          {&c.mnuBrowser, "mnuBrowser"},
          {&c.mnuHideArticles, "mnuHideArticles"},
          {&c.mnuValues, "mnuValues"},
          {&c.mnuHideControlPanel, "mnuHideControlPanel"},
          {&c.mnuHideDisplayEnlarged, "mnuHideDisplayEnlarged"},
          {&c.mnuHideDisplaySlide, "mnuHideDisplaySlide"},
          {&c.mnuCleanUp, "mnuCleanUp"}});
    // A view setting of the binding's own, under the core's items.
    if (auto* view = bar->findChild<QMenu*>(QStringLiteral("mnuView"))) {
        view->addSeparator();
        m_fitAction = view->addAction(QStringLiteral("&Fit Graphs to Window"));
        m_fitAction->setObjectName(QStringLiteral("mnuFitGraphs"));
        m_fitAction->setCheckable(true);
        connect(m_fitAction, &QAction::toggled, this, [this](bool on) { SetFitGraphs(on); });
    }
    menu(c.mnuWork, "mnuWork",
         {{&c.mnuEditor, "mnuEditor"},
          {&c.mnuUser, "mnuUser"},
          {&c.mnuApply, "mnuApply"},
          {&c.mnuParametersInUse, "mnuParametersInUse"},
          {&c.mnuRunReport, "mnuRunReport"},
          {&c.mnuRestoreLibraryVersion, "mnuRestoreLibraryVersion"}});
    command(c.mnuRun, "mnuRun");
    command(c.mnuStep, "mnuStep");
    menu(c.mnuSpeed, "mnuSpeed",
         {{&c.mnuSpeedFull, "mnuSpeedFull"},
          {&c.mnuSpeedFast, "mnuSpeedFast"},
          {&c.mnuSpeedNormal, "mnuSpeedNormal"},
          {&c.mnuSpeedSlow, "mnuSpeedSlow"}});
    menu(c.mnuHelp, "mnuHelp",
         {{&c.mnuReadme, "mnuReadme"},
          {&c.mnuAddModelAProblems, "mnuAddModelAProblems"},
          {&c.mnuBriefInstruction, "mnuBriefInstruction"},
          {&c.mnuHowToEditProblem, "mnuHowToEditProblem"},
          {nullptr, nullptr},
          {&c.mnuAbout, "mnuAbout"}});
    command(c.mnuEnd, "mnuEnd");
}

void QtMainWindow::SetFitGraphs(bool fit) {
    m_fitGraphs = fit;
    if (m_fitAction && m_fitAction->isChecked() != fit) m_fitAction->setChecked(fit);
    FitMainSurface();
    m_snapShot->SetFitToParent(fit);
    EnlargedBoxes& boxes = m_core->Enlarged();
    for (int i = 0; i < boxes.Count(); ++i)
        if (auto* box = dynamic_cast<QtSurface*>(&boxes[i])) box->SetFitToParent(fit);
}

void QtMainWindow::RefitGraphs() {
    if (!m_fitGraphs || !m_watching) return;
    m_snapShot->Refit();
    EnlargedBoxes& boxes = m_core->Enlarged();
    for (int i = 0; i < boxes.Count(); ++i)
        if (auto* box = dynamic_cast<QtSurface*>(&boxes[i])) box->Refit();
}

QSize QtMainWindow::DesignArea() const {
    // The window's frame and one row of menus lie outside the main area.
    const QSize frame = frameGeometry().size() - size();
    const int menus = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    return m_designSize - frame - QSize(0, menus);
}

void QtMainWindow::FitMainSurface() {
    if (!m_mainSurface || !m_panel) return;
    if (!m_fitGraphs) {
        m_mainSurface->SetViewScale(1.0);
        return;
    }
    const QWidget* area = m_mainSurface->Widget();
    const QWidget* panel = m_panel->Widget();
    const QSize design = DesignArea();
    int freeHeight = area->height();
    if (panel && !panel->isHidden()) freeHeight = std::min(freeHeight, panel->y());
    if (design.width() <= 0 || design.height() <= 0 || area->width() <= 0 || freeHeight <= 0) return;
    // Anchored at the top left; a window too small for the panel still
    // shows a picture, if a small one.
    const double scale = std::min(static_cast<double>(area->width()) / design.width(),
                                  static_cast<double>(freeHeight) / design.height());
    m_mainSurface->SetViewScale(std::max(scale, 0.05));
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_watching &&
        (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)) {
        const bool area = watched == m_mainSurface->Widget() && type == QEvent::Resize;
        const bool panel = watched == m_panel->Widget();
        if (area || panel) FitMainSurface();
        // Showing or hiding the panel lays the panes out again once its
        // handler is done; hidden panes send no resize of their own.
        if (panel && !m_refitPosted) {
            m_refitPosted = true;
            QTimer::singleShot(0, this, [this] {
                m_refitPosted = false;
                RefitGraphs();
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

int QtMainWindow::StatusLineHeight() const {
    return m_statusBar && !m_statusBar->isHidden() ? m_statusBar->sizeHint().height() : 0;
}

void QtMainWindow::StoreOuterSize() {
    if (!m_core) return;
    // The core lays out the window above the status line, which is the
    // binding's own.
    const QSize outer = frameGeometry().size() - QSize(0, StatusLineHeight());
    Form& form = m_core->Controls().frmMain;
    form.SetWidth(PixelsToTwips(outer.width()));
    form.SetHeight(PixelsToTwips(outer.height()));
}

void QtMainWindow::FollowFrame() {
    if (!m_core || !m_watching) return;
    // A window manager frames the window after it is shown, often without
    // resizing it: the outer size the core lays out by follows the frame at
    // once, so that the first resize moves nothing.
    if (!m_placed && frameGeometry().size() != size()) {
        m_placed = true;
        PlaceOnScreen();
    }
    const Form& form = m_core->Controls().frmMain;
    const QSize outer = frameGeometry().size() - QSize(0, StatusLineHeight());
    if (form.Width() == PixelsToTwips(outer.width()) && form.Height() == PixelsToTwips(outer.height()))
        return;
    StoreOuterSize();
    FitPanelToWidth();
    if (m_loaded) m_guard.Run("in Form_Resize", [this] { m_core->Form_Resize(); });
    RefitGraphs();
}

void QtMainWindow::PlaceOnScreen() {
    QScreen* s = screen();
    if (!s) return;
    // The design position, from the top left of the screen's free area,
    // frame included; moved back and made smaller where the window would
    // not fit on the screen.
    const QRect free = s->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize inner = size().boundedTo(free.size() - frame);
    if (inner != size()) resize(inner);
    const QSize outer = inner + frame;
    const Form& form = m_core->Controls().frmMain;
    QPoint at = free.topLeft() + QPoint(TwipsToPixels(form.Left()), TwipsToPixels(form.Top()));
    at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - outer.width())));
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - outer.height())));
    move(at);
}

void QtMainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    FollowFrame();
}

void QtMainWindow::Load() {
    if (m_loaded) return;
    m_loaded = true;
    StoreOuterSize();
    // The window's first frame goes to the screen before anything else: its
    // menus, panel and text pane are there while the engine is built.
    if (isVisible()) {
        WaitForFirstExpose(*this);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    TraceMark("exposed");
    // The engine is built now, so that its own start (its threads, the
    // page's process) goes on beside the startup sequence. The pages the
    // sequence asks for on its way wait for its end: only the last one loads.
    m_viewer->HoldLoads();
    m_viewer->BuildEngine();
    TraceMark("engine");
    {
        StartupPaintHold hold(*this);
        m_guard.Run("in Form_Load",
                    [this] { m_core->Form_Load(m_startArticle ? &*m_startArticle : nullptr); });
    }
    TraceMark("sequence");
    m_viewer->ReleaseLoads();
    RefitGraphs();
}

void QtMainWindow::FitPanelToWidth() {
    if (!m_panel || !m_core) return;
    // As far from the right edge as from the left.
    m_panel->FitWidth(width() - 2 * TwipsToPixels(m_core->Controls().fraMain.Left()));
}

void QtMainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    StoreOuterSize();
    FitPanelToWidth();
    // Resize follows Load, as for any window of the program.
    if (m_loaded) m_guard.Run("in Form_Resize", [this] { m_core->Form_Resize(); });
    // The panes may be hidden: they send no resize of their own then.
    RefitGraphs();
}

void QtMainWindow::closeEvent(QCloseEvent* e) {
    // Closing the window ends the program as End does, also in the middle of
    // a run that is yielding; edits not saved are asked about first.
    bool end = true;
    m_guard.Run("in Form_QueryUnload", [this, &end] { end = m_core->Form_QueryUnload(); });
    if (!end) {
        e->ignore();
        return;
    }
    e->accept();
    m_guard.Run("in Form_Unload", [this] { m_desktop.EndProgram(); });
}

}  // namespace vantrel::qt
