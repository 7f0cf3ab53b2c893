#include "qt/qt_accessibility.h"

#include <cstdlib>

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QWebEngineView>

#include "qt/qt_focus_ring.h"
#include "qt/qt_main_window.h"
#include "qt/qt_slide_slider.h"
#include "qt/qt_surface.h"
#include "qt/qt_tab_strip.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_text_pane.h"
#include "qt/qt_viewer.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/graph_description.h"
#include "run/run_control.h"
#include "graphs/run_record.h"
#include "ui/main_window.h"

namespace vantrel::qt {

namespace {

// Searches the whole widget tree below the window by object name and yields null when no child has
// both that name and type T. Callers therefore test the result or hand it to Describe, which
// ignores null.
template <typename T = QWidget>
T* Named(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// An empty name leaves the accessible name alone, so a label goes on being read by its own text;
// an empty description, by contrast, replaces the old one. Events go out only for a text that
// differs, which lets Refresh run repeatedly without repeated notices, and after the property is
// set, so that a client asking back gets the new text.
void Describe(QWidget* w, const QString& name, const QString& description) {
    if (!w) return;
    if (!name.isEmpty() && w->accessibleName() != name) {
        w->setAccessibleName(name);
        QAccessibleEvent e(w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
    if (w->accessibleDescription() != description) {
        w->setAccessibleDescription(description);
        QAccessibleEvent e(w, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&e);
    }
}

}  // namespace

QtAccessibility::QtAccessibility(QtMainWindow& window) : QObject(&window), m_window(window) {
    QWidget& w = window;
    MainControls& c = window.Core().Controls();

    // The captions name what their buttons choose.
    if (auto* label = Named<QLabel>(w, "lblCurrentModel0")) {
        label->setBuddy(Named(w, "cmdSelectModel0"));
        label->setAccessibleDescription(QStringLiteral("The model in use; Model: chooses another."));
    }
    if (auto* label = Named<QLabel>(w, "lblCurrentProblem0")) {
        label->setBuddy(Named(w, "cmdSelectProblem0"));
        label->setAccessibleDescription(QStringLiteral("The problem in use; Problem: chooses another."));
    }
    Describe(Named(w, "lblState"), QString(),
             QStringLiteral("Which article the pane shows, whether it may be edited, in which view, and "
                            "whether it is shown."));
    Describe(Named(w, "lblRunStatus"), QString(), QStringLiteral("How the last run went."));
    Describe(Named(w, "fraMain"), QStringLiteral("Control panel"),
             QStringLiteral("Chooses the model and the problem, edits and saves the article, and runs the model."));
    Describe(Named(w, "fraControl0"), QStringLiteral("Run controls"),
             QStringLiteral("Runs the model, shows its graphs enlarged or as a slide, and ends the program."));
    for (const char* frame : {"fraEditor0", "fraSimulate0", "fraSnapShot"})
        if (auto* box = Named<QGroupBox>(w, frame))
            box->setAccessibleDescription(box->title().trimmed());
    Describe(window.TextPane().Widget(), QStringLiteral("Article text"),
             QStringLiteral("The article's text; it may be edited in Edit mode."));
    window.Viewer().SetViewAccessible(QStringLiteral("Article"),
                                      QStringLiteral("The article as a web page; it may be edited in Edit mode."));
    Describe(window.SlideSlider().Widget(), QStringLiteral("Time node of the slide"),
             QStringLiteral("Chooses the time node the slide shows."));
    Describe(Named(w, "SSTab1"), QStringLiteral("Enlarged graphs"),
             QStringLiteral("One tab for each quantity of the last run."));

    // Where the keyboard is shows in every palette. The window's first
    // focus is the panel's first button, not the main area before it.
    new QtFocusRing(this);
    if (QWidget* first = Named(w, "cmdSelectModel0"); first && !w.focusWidget()) first->setFocus();

    // Each enlarged tab says which graph it shows, after its caption.
    window.TabStrip().SetTabNamer([this](int index, const QString& caption) {
        return QString::fromStdString(EnlargedTabName(m_window.Core().Record(), index, caption.toStdString()));
    });

    // The two buttons captioned "Display" say which article they show.
    auto nameArticleButtons = [this] {
        QWidget& win = m_window;
        MainControls& mc = m_window.Core().Controls();
        auto shown = [](const Captioned& control) {
            QString caption = DecodeCaption(control.Caption());
            return caption.remove(QLatin1Char('&'));
        };
        const bool onModelRow = std::abs(mc.cmdToggleModelProblem.Top() - mc.lblCurrentModel0.Top()) <=
                                std::abs(mc.cmdToggleModelProblem.Top() - mc.lblCurrentProblem0.Top());
        Describe(Named(win, "cmdToggleModelProblem"),
                 shown(mc.cmdToggleModelProblem) +
                     (onModelRow ? QStringLiteral(" the model's article") : QStringLiteral(" the problem's article")),
                 Named(win, "cmdToggleModelProblem") ? Named(win, "cmdToggleModelProblem")->accessibleDescription()
                                                     : QString());
        Describe(Named(win, "cmdHideArticles"), shown(mc.cmdHideArticles) + QStringLiteral(" the articles"),
                 Named(win, "cmdHideArticles") ? Named(win, "cmdHideArticles")->accessibleDescription() : QString());
    };
    c.cmdToggleModelProblem.AddListener(nameArticleButtons);
    c.cmdHideArticles.AddListener(nameArticleButtons);
    nameArticleButtons();

    // Captions and the run's outcome change with the program's state.
    c.lblRunStatus.AddListener([this] { QTimer::singleShot(0, this, [this] { Announce(); }); });
    c.lblCurrentModel0.AddListener([this] { QTimer::singleShot(0, this, [this] { Refresh(); }); });
    Refresh();
}

void QtAccessibility::Refresh() {
    MainWindow& core = m_window.Core();
    const QString model = DecodeCaption(core.Controls().lblCurrentModel0.Caption());
    const QString titles = QString::fromStdString(GraphTitles(core.Record()));
    QString description = QString::fromStdString(GraphsDescription(core.Record()));
    if (description.isEmpty()) description = QStringLiteral("No graphs drawn yet.");
    auto name = [&](const QString& what) {
        QString text = what;
        if (!model.isEmpty()) text += QStringLiteral(" of ") + model;
        if (!titles.isEmpty()) text += QStringLiteral(": ") + titles;
        return text;
    };
    Describe(m_window.MainSurface().Widget(), name(QStringLiteral("Graphs")), description);
    Describe(m_window.SnapShot().Widget(), name(QStringLiteral("Slide")), description);
    // An enlarged box tells what its tab holds.
    m_window.TabStrip().RenameTabs();
    EnlargedBoxes& boxes = core.Enlarged();
    TabStrip& strip = core.Controls().SSTab1;
    for (int i = 0; i < boxes.Count(); ++i)
        if (auto* box = dynamic_cast<QtSurface*>(&boxes[i])) {
            const std::string caption =
                i < strip.Tabs() ? DecodeCaption(strip.TabCaption(i)).toStdString() : std::string();
            Describe(box->Widget(), name(QStringLiteral("Enlarged graph %1").arg(i + 1)),
                     QString::fromStdString(EnlargedTabName(core.Record(), i, caption)));
        }
}

void QtAccessibility::Announce() {
    // The status line follows a run's progress; the outcome is what counts,
    // told once the run has ended.
    if (m_window.Core().Run().Running()) {
        // One timer at a time: further status changes during the wait return here, and the timer
        // clears the flag before it checks again, so that a run still going can start the next 100
        // ms wait.
        if (m_waiting) return;
        m_waiting = true;
        QTimer::singleShot(100, this, [this] {
            m_waiting = false;
            Announce();
        });
        return;
    }
    Refresh();
    auto* status = m_window.findChild<QLabel*>(QStringLiteral("lblRunStatus"));
    // With no text to tell, the previous announcement stays in m_announced.
    if (!status || status->text().isEmpty()) return;
    m_announced = status->text();
    // The outcome is spoken where the status line shows it.
    QAccessibleEvent changed(status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(status, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace vantrel::qt
