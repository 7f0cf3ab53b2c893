#include "qt/qt_control_panel.h"

#include <algorithm>
#include <cstdlib>

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_units.h"
#include "ui/main_controls.h"

namespace vantrel::qt {

namespace {
// A panel button is as wide as its caption needs, without the minimum width
// some styles give every button, so the panel keeps its designed size where
// the font allows. It never narrows again: a toggle whose caption turns
// shorter ("Display Enlarged" to "Hide Enlarged") leaves the panel's other
// controls where they were.
class PanelButton : public QPushButton {
public:
    explicit PanelButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }
    QSize sizeHint() const override {
        const QSize base = QPushButton::sizeHint();
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        QString caption = text();
        caption.remove(QLatin1Char('&'));  // the access key's mark takes no room
        const int needed = fontMetrics().horizontalAdvance(caption) + 2 * margin + 14;
        m_widest = std::max(m_widest, std::min(base.width(), needed));
        return QSize(m_widest, base.height());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    mutable int m_widest = 0;
};

// The End button: a large square, as high as the four rows of the Editor
// frame, so its size does not depend on the panel's and the panel can be
// measured before it is shown.
class SquareButton : public QPushButton {
public:
    explicit SquareButton(QWidget* parent) : QPushButton(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QSize base = QPushButton::sizeHint();
        const int side = std::max(base.width(), 4 * base.height());
        return QSize(side, side);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QFont BoldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    // The designed size, or the system's where that is larger.
    f.setPointSizeF(std::max(9.75, f.pointSizeF()));
    return f;
}

void Tight(QLayout* layout) {
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
}

QPushButton* MakeButton(QWidget* parent, Button& button, const char* name, const EventGuard& guard,
                        const std::string& context) {
    auto* w = new PanelButton(parent);
    w->setObjectName(QString::fromLatin1(name));
    BindButton(button, w, guard, context);
    return w;
}

QLabel* MakeLabel(QWidget* parent, Label& label, const char* name, Qt::Alignment align) {
    auto* w = new QLabel(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAlignment(align);
    w->setTextFormat(Qt::PlainText);
    w->setMargin(2);
    // A long caption is cut rather than widening the panel.
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BindLabel(label, w);
    return w;
}

QGroupBox* MakeFrame(QWidget* parent, Frame& frame, const char* name, Placement placement) {
    auto* w = new QGroupBox(parent);
    w->setObjectName(QString::fromLatin1(name));
    BindFrame(frame, w, placement);
    return w;
}
}  // namespace

QtControlPanel::QtControlPanel(QWidget* parent, MainControls& c, const EventGuard& guard) : m_c(c) {
    m_panel = MakeFrame(parent, c.fraMain, "fraMain", Placement::FromTwips);
    // The panel lies over the black drawing surface: it paints its own face.
    m_panel->setAutoFillBackground(true);
    auto* panelLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_panel);
    Tight(panelLayout);

    // Editor frame.
    QGroupBox* editor = MakeFrame(m_panel, c.fraEditor0, "fraEditor0", Placement::ByLayout);
    m_editorGrid = new QGridLayout(editor);
    Tight(m_editorGrid);
    QGridLayout* g = m_editorGrid;

    QPushButton* model = MakeButton(editor, c.cmdSelectModel0, "cmdSelectModel0", guard,
                                    "in cmdSelectModel_Click");
    QPushButton* problem = MakeButton(editor, c.cmdSelectProblem0, "cmdSelectProblem0", guard,
                                      "in cmdSelectProblem_Click");
    QLabel* modelLabel = MakeLabel(editor, c.lblCurrentModel0, "lblCurrentModel0", Qt::AlignCenter);
    QLabel* problemLabel = MakeLabel(editor, c.lblCurrentProblem0, "lblCurrentProblem0", Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(model), static_cast<QWidget*>(problem),
                       static_cast<QWidget*>(modelLabel), static_cast<QWidget*>(problemLabel)})
        w->setFont(BoldFont(w));

    m_display = new PanelButton(editor);
    m_display->setObjectName(QStringLiteral("cmdToggleModelProblem"));

    g->addWidget(model, 0, 0);
    g->addWidget(modelLabel, 0, 1, 1, 4);
    g->addWidget(problem, 1, 0);
    g->addWidget(problemLabel, 1, 1, 1, 4);
    g->addWidget(MakeButton(editor, c.cmdApply0, "cmdApply0", guard, "in cmdApply_Click"), 2, 0);
    g->addWidget(MakeButton(editor, c.cmdEditOrView, "cmdEditOrView", guard, "in cmdEditOrView_Click"), 2, 1);
    g->addWidget(MakeButton(editor, c.cmdSelectViewer, "cmdSelectViewer", guard, "in cmdSelectViewer_Click"), 2, 2);
    g->addWidget(MakeButton(editor, c.cmdSaveSilently0, "cmdSaveSilently0", guard, "in cmdSaveSilently_Click"), 2, 3);
    g->addWidget(MakeButton(editor, c.cmdSaveProblem0, "cmdSaveProblem0", guard, "in cmdSaveProblem_Click"), 2, 4);
    g->addWidget(MakeButton(editor, c.cmdHideArticles, "cmdHideArticles", guard, "in cmdHideArticles_Click"), 2, 5);
    // The state line shows whole: the panel grows for it if the font needs.
    QLabel* state = MakeLabel(editor, c.lblState, "lblState", Qt::AlignLeft | Qt::AlignVCenter);
    state->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // As wide as its widest text, so that the panel is measured for it.
    int widestState = 0;
    for (const char* text : {"  Source: PROBLEM  View/Edit: VIEW  Viewer: BROWSER  Visible: YES",
                             "  Source: PROBLEM  View/Edit: EDIT  Viewer: BROWSER  Visible: YES"})
        widestState = std::max(widestState, state->fontMetrics().horizontalAdvance(QString::fromLatin1(text)));
    state->setMinimumWidth(widestState + 2 * state->margin() + 2);
    g->addWidget(state, 3, 0, 1, 5);
    auto* autoRedraw = new QCheckBox(editor);
    autoRedraw->setObjectName(QStringLiteral("chkAutoRedraw"));
    BindCheckBox(c.chkAutoRedraw, autoRedraw, guard, "in chkAutoRedraw_Click");
    g->addWidget(autoRedraw, 3, 5);
    for (int col = 1; col <= 4; ++col) g->setColumnStretch(col, 1);

    // The Display button moves between the rows of the two captions.
    BindButton(c.cmdToggleModelProblem, m_display, guard, "in cmdToggleModelProblem_Click",
               [this] { PlaceDisplayButton(); });

    // Run controls and the End button.
    QGroupBox* control = MakeFrame(m_panel, c.fraControl0, "fraControl0", Placement::ByLayout);
    auto* controlLayout = new QHBoxLayout(control);
    Tight(controlLayout);
    QGroupBox* simulate = MakeFrame(control, c.fraSimulate0, "fraSimulate0", Placement::ByLayout);
    auto* s = new QGridLayout(simulate);
    Tight(s);
    s->addWidget(MakeButton(simulate, c.cmdSnapTab0, "cmdSnapTab0", guard, "in cmdSnapTab_Click"), 0, 0);
    s->addWidget(MakeButton(simulate, c.cmdDisplaySnapShot0, "cmdDisplaySnapShot0", guard,
                            "in cmdDisplaySnapShot_Click"), 1, 0);
    s->addWidget(MakeButton(simulate, c.cmdCleanUp0, "cmdCleanUp0", guard, "in cmdCleanUp_Click"), 0, 1);
    s->addWidget(MakeButton(simulate, c.cmdSuspend, "cmdSuspend", guard, "in cmdSuspend_Click"), 1, 1);
    s->addWidget(MakeButton(simulate, c.cmdStep, "cmdStep", guard, "in cmdStep_Click"), 2, 1);
    s->addWidget(MakeButton(simulate, c.cmdRun0, "cmdRun0", guard, "in cmdRun_Click"), 0, 2);
    s->addWidget(MakeButton(simulate, c.cmdStop, "cmdStop", guard, "in cmdStop_Click"), 1, 2);
    controlLayout->addWidget(simulate);

    auto* end = new SquareButton(control);
    end->setObjectName(QStringLiteral("cmdEnd0"));
    end->setAutoDefault(false);
    BindButton(c.cmdEnd0, end, guard, "in cmdEnd_Click");
    controlLayout->addWidget(end);

    panelLayout->addWidget(editor, 1);
    panelLayout->addWidget(control, 0);
}

void QtControlPanel::PlaceDisplayButton() {
    if (!m_editorGrid || !m_display) return;
    const int top = m_c.cmdToggleModelProblem.Top();
    const int row = std::abs(top - m_c.lblCurrentProblem0.Top()) < std::abs(top - m_c.lblCurrentModel0.Top())
                        ? 1
                        : 0;
    if (row == m_displayRow) return;
    m_displayRow = row;
    m_editorGrid->removeWidget(m_display);
    m_editorGrid->addWidget(m_display, row, 5);
}

void QtControlPanel::GrowToContents() {
    if (!m_panel) return;
    m_panel->ensurePolished();
    if (m_panel->layout()) m_panel->layout()->activate();
    const QSize need = m_panel->sizeHint();
    if (PixelsToTwips(need.width()) > m_c.fraMain.Width()) m_c.fraMain.SetWidth(PixelsToTwips(need.width()));
    if (PixelsToTwips(need.height()) > m_c.fraMain.Height())
        m_c.fraMain.SetHeight(PixelsToTwips(need.height()));
    m_rowWidth = m_c.fraMain.Width();
    m_rowHeight = m_c.fraMain.Height();
}

bool QtControlPanel::FitWidth(int width) {
    auto* layout = m_panel ? qobject_cast<QBoxLayout*>(m_panel->layout()) : nullptr;
    if (!layout || m_rowWidth == 0) return false;
    // The two frames side by side where they fit, else the run controls
    // under the editor frame, so that nothing of the panel lies beyond the
    // window's edge on a narrow screen.
    const bool row = TwipsToPixels(m_rowWidth) <= width;
    const auto direction = row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout->direction() == direction) return false;
    layout->setDirection(direction);
    if (row) {
        m_c.fraMain.SetWidth(m_rowWidth);
        m_c.fraMain.SetHeight(m_rowHeight);
    } else {
        layout->activate();
        const QSize need = m_panel->sizeHint();
        m_c.fraMain.SetWidth(PixelsToTwips(std::min(need.width(), width)));
        m_c.fraMain.SetHeight(PixelsToTwips(need.height()));
    }
    return true;
}

}  // namespace vantrel::qt
