#include "ui/main_window.h"

#include "app/error_report.h"
#include "app/numbers.h"
#include "app/startup.h"
#include "ui/article_pane.h"
#include "ui/panes.h"

namespace vantrel {

MainWindow::MainWindow(PlatformParts parts)
    : m_platform(parts), m_enlarged(parts.picEnlarged0) {
    m_c.InitDesignState();
    m_platform.txtProblem.SetVisible(false);
    m_platform.picEnlarged0.SetGeometry(0, 0, 11295, 6015);
    m_platform.picEnlarged0.SetBackColor(0x000000);
    m_platform.picEnlarged0.SetForeColor(0xFFFFFF);
    m_platform.picEnlarged0.SetAutoRedraw(true);
    m_platform.picEnlarged0.SetVisible(false);
    // The slide's graphs reach 7100 twips down (the value rows under the
    // 4500-twip graphs ending at 6000); the box holds them all, inside its frame.
    m_platform.picSnapShot.SetGeometry(120, 240, 12735, 7215);
    m_platform.picSnapShot.SetAutoRedraw(true);
    m_platform.frmMainSurface.SetAutoRedraw(true);

    m_panes = std::make_unique<Panes>(m_state, m_c, m_platform.txtProblem, m_enlarged, m_params,
                                      m_platform.desktop);
    m_article = std::make_unique<ArticlePane>(m_state, m_c, m_platform.txtProblem, *m_panes, m_params,
                                              m_platform.desktop);
    WireControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::WireControls() {
    Panes& panes = *m_panes;
    ArticlePane& article = *m_article;
    auto ifEnabled = [](Button& button) {
        return [&button] {
            if (button.Enabled()) button.Click();
        };
    };

    m_c.cmdHideArticles.onClick = [&panes] { panes.cmdHideArticles_Click(); };
    m_c.cmdSnapTab0.onClick = [&panes] { panes.cmdSnapTab_Click(); };
    m_c.cmdDisplaySnapShot0.onClick = [&panes] { panes.cmdDisplaySnapShot_Click(); };
    m_c.mnuHideArticles.onClick = ifEnabled(m_c.cmdHideArticles);
    m_c.mnuHideDisplayEnlarged.onClick = ifEnabled(m_c.cmdSnapTab0);
    m_c.mnuHideDisplaySlide.onClick = ifEnabled(m_c.cmdDisplaySnapShot0);

    m_c.cmdToggleModelProblem.onClick = [this, &article] {
        // The Display toggle itself catches nothing; a failure to load is
        // reported here and the window stays as it was.
        try {
            article.cmdToggleModelProblem_Click();
        } catch (const AppError& e) {
            ShowErrorMessage(m_platform.desktop, e, "in cmdToggleModelProblem");
        }
    };
    m_c.cmdEditOrView.onClick = [&article] { article.cmdEditOrView_Click(); };
    m_c.cmdSelectViewer.onClick = [&article] { article.cmdSelectViewer_Click(); };
    m_c.txtProblemText.onChange = [&article] { article.txtProblemText_Change(); };
    m_c.mnuEditor.onClick = [&article] { article.mnuEditor_Click(); };
    m_c.mnuUser.onClick = [&article] { article.mnuUser_Click(); };
    m_c.mnuText.onClick = [&article] { article.mnuText_Click(); };
    m_c.mnuBrowser.onClick = [&article] { article.mnuBrowser_Click(); };

    m_c.cmdEnd0.onClick = [this] { m_platform.desktop.EndProgram(); };
    m_c.mnuEnd.onClick = [this] { m_platform.desktop.EndProgram(); };
}

void MainWindow::Form_Load() {
    try {
        RunStartup(*this);
    } catch (const AppError& e) {
        // The window stays open in the state reached.
        ShowErrorMessage(m_platform.desktop, e, "in Form_Load");
    }
}

void MainWindow::Form_Resize() { ResizeMainControls(); }

void MainWindow::ResizeMainControls() {
    Viewer& viewer = m_platform.txtProblem;
    Control* panes[] = {&viewer, &m_c.txtProblemText, &m_c.fraSnapShot, &m_c.SSTab1};

    viewer.SetTop(180);
    m_c.txtProblemText.SetTop(180);

    std::int32_t h = CLng(m_c.frmMain.Height() - 1150.0);
    if (m_c.fraMain.Visible()) h = h - CLng(m_c.fraMain.Height());
    if (h < 10) {
        m_c.fraMain.SetTop(200);
    } else {
        for (Control* pane : panes) pane->SetHeight(h);
        for (Control* pane : panes) pane->SetTop(200);
        m_c.fraMain.SetTop(m_c.frmMain.Height() - m_c.fraMain.Height() - 820);
    }

    viewer.SetLeft(30);
    m_c.txtProblemText.SetLeft(30);

    std::int32_t w = CLng(m_c.frmMain.Width() - 350.0);
    if (w < 10) return;
    for (Control* pane : panes) pane->SetWidth(w);
    for (Control* pane : panes) pane->SetLeft(m_c.fraMain.Left());
}

}  // namespace vantrel
