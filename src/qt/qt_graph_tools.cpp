/*
 * Adds PDF export, printing and two view settings to the window's menus, and owns the graph
 * readout. A change of setting goes through Present, which gives it to each surface from
 * Surfaces() and starts or stops the timer. While a setting is on, the timer calls Refresh, which
 * compares the surface count and the record's generation with those last seen and presents or
 * repaints when they differ. Export and print take the surface that ViewedTarget picks.
 */
#include "qt/qt_graph_tools.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "qt/qt_event_guard.h"
#include "qt/qt_graph_axes.h"
#include "qt/qt_graph_menu.h"
#include "qt/qt_graph_readout.h"
#include "qt/qt_surface.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/run_record.h"
#include "ui/main_window.h"

namespace vantrel::qt {

QtGraphTools::QtGraphTools(MainWindow& core, QMainWindow& window, QtSurface& mainSurface, QtSurface& slide,
                           QtGraphMenu& menu, const EventGuard& guard)
    : m_core(core), m_window(window), m_main(mainSurface), m_slide(slide), m_menu(menu), m_guard(guard) {
    m_readout = std::make_unique<QtGraphReadout>(core, window, mainSurface, slide, menu);
    QMenuBar* bar = window.menuBar();
    // The menus are found by object name; where one is missing, its items are left out and the
    // rest still works.
    if (auto* file = bar ? bar->findChild<QMenu*>(QStringLiteral("mnuFile")) : nullptr) {
        file->addSeparator();
        QAction* pdf = file->addAction(QStringLiteral("Export as P&DF..."));
        pdf->setObjectName(QStringLiteral("mnuExportPdf"));
        pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        connect(pdf, &QAction::triggered, this, [this] { ExportPdf(); });
        QAction* print = file->addAction(QStringLiteral("P&rint..."));
        print->setObjectName(QStringLiteral("mnuPrint"));
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        connect(print, &QAction::triggered, this, [this] { Print(); });
    }
    if (auto* view = bar ? bar->findChild<QMenu*>(QStringLiteral("mnuView")) : nullptr) {
        // Beside the binding's other view setting, before it.
        QAction* before = view->actions().isEmpty() ? nullptr : view->actions().last();
        // Both actions go in before the same one, so the axes item stands ahead of the projector
        // item. With an empty menu `before` is null, and insertAction appends.
        m_axesAction = new QAction(QStringLiteral("Show Axes and &Values"), view);
        view->insertAction(before, m_axesAction);
        m_axesAction->setObjectName(QStringLiteral("mnuShowAxes"));
        m_axesAction->setCheckable(true);
        connect(m_axesAction, &QAction::toggled, this, [this](bool on) { SetShowAxes(on); });
        m_projectorAction = new QAction(QStringLiteral("Pro&jector Colours"), view);
        view->insertAction(before, m_projectorAction);
        m_projectorAction->setObjectName(QStringLiteral("mnuProjectorColours"));
        m_projectorAction->setCheckable(true);
        connect(m_projectorAction, &QAction::toggled, this, [this](bool on) { SetProjectorColours(on); });
    }
    // While either setting is on, what the kept data add reaches the
    // overlays and the boxes made later take the settings.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(200);
    connect(m_refresh, &QTimer::timeout, this, [this] { Refresh(); });
}

// The overlays capture this object and would call into it after its end, so they are removed from
// the surfaces here.
QtGraphTools::~QtGraphTools() {
    if (m_refresh) m_refresh->stop();
    for (const auto& [target, surface] : Surfaces()) {
        surface->SetOverlay(nullptr);
        surface->SetProjectorColours(false);
    }
}

// Built anew at each call, because boxes come and go; the pointers are not kept in a member. A box
// that is no QtSurface is skipped, but the others keep their own index: if box 1 of three is
// skipped, the targets are 0 and 2.
std::vector<std::pair<GraphTarget, QtSurface*>> QtGraphTools::Surfaces() const {
    std::vector<std::pair<GraphTarget, QtSurface*>> out{{{GraphTarget::Kind::Main, 0}, &m_main},
                                                        {{GraphTarget::Kind::Slide, 0}, &m_slide}};
    EnlargedBoxes& boxes = m_core.Enlarged();
    for (int i = 0; i < boxes.Count(); ++i)
        if (auto* box = dynamic_cast<QtSurface*>(&boxes[i]))
            out.push_back({{GraphTarget::Kind::Enlarged, i}, box});
    return out;
}

GraphTarget QtGraphTools::ViewedTarget() const {
    const std::vector<std::pair<GraphTarget, QtSurface*>> surfaces = Surfaces();
    // Only focus on the surface's own widget counts; with the focus on a button or in a pane,
    // visibility decides.
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [target, surface] : surfaces)
        if (focus && surface->Widget() == focus) return target;
    for (const auto& [target, surface] : surfaces)
        if (target.kind == GraphTarget::Kind::Enlarged && surface->Widget() && surface->Widget()->isVisible())
            return target;
    if (m_slide.Widget() && m_slide.Widget()->isVisible()) return {GraphTarget::Kind::Slide, 0};
    return {GraphTarget::Kind::Main, 0};
}

void QtGraphTools::ExportPdf() {
    // Settled before the export starts and captured by value, so a later change of focus does not
    // change what is exported.
    const GraphTarget target = ViewedTarget();
    m_guard.Run("in mnuExportPdf_Click", [this, target] { m_core.Export().ExportPdf(target); });
}

void QtGraphTools::Print() {
    const GraphTarget target = ViewedTarget();
    m_guard.Run("in mnuPrint_Click", [this, target] { m_core.Export().Print(target); });
}

void QtGraphTools::SetShowAxes(bool on) {
    m_axes = on;
    // setChecked emits toggled, which calls this method again with the same value. The comparison
    // then finds the action in step, so it goes no deeper.
    if (m_axesAction && m_axesAction->isChecked() != on) m_axesAction->setChecked(on);
    Present();
}

void QtGraphTools::SetProjectorColours(bool on) {
    m_projector = on;
    // The export is told as well, since it keeps a setting of its own apart from the surfaces.
    m_core.Export().SetProjectorColours(on);
    if (m_projectorAction && m_projectorAction->isChecked() != on) m_projectorAction->setChecked(on);
    Present();
}

void QtGraphTools::Present() {
    const std::vector<std::pair<GraphTarget, QtSurface*>> surfaces = Surfaces();
    for (const auto& [target, surface] : surfaces) {
        surface->SetProjectorColours(m_projector);
        if (!m_axes) {
            surface->SetOverlay(nullptr);
            continue;
        }
        // Plain copies for the lambda, which outlives this loop; structured bindings cannot be
        // captured before C++20.
        QtSurface* s = surface;
        const GraphTarget t = target;
        // Settings and record are read at each paint, not stored, so new data need only a repaint
        // and no new overlay.
        surface->SetOverlay([this, s, t](QPainter& p) {
            AxesStyle style;
            style.at = [s](double x, double y) { return s->PointAt(x, y); };
            style.viewScale = s->ViewScale();
            style.projector = m_projector;
            PaintAxes(p, m_core.Record(), m_core.Replay(), t, style);
        });
    }
    // Counts all surfaces, not just boxes: main area, slide and two boxes give 4. Refresh compares
    // against the same total.
    m_presentedBoxes = static_cast<int>(surfaces.size());
    m_generation = m_core.Record().Generation();
    if (m_axes || m_projector)
        m_refresh->start();
    else
        m_refresh->stop();
}

void QtGraphTools::Refresh() {
    const std::vector<std::pair<GraphTarget, QtSurface*>> surfaces = Surfaces();
    // A changed count means that a box was added or removed; Present then sets up the surfaces
    // there are now and takes the new count.
    if (static_cast<int>(surfaces.size()) != m_presentedBoxes) {
        Present();
        return;
    }
    // The kept data show only through the axes overlay, so with projector colours alone there is
    // nothing to repaint.
    if (!m_axes || m_core.Record().Generation() == m_generation) return;
    m_generation = m_core.Record().Generation();
    for (const auto& [target, surface] : surfaces)
        if (surface->Widget()) surface->Widget()->update();
}

}  // namespace vantrel::qt
