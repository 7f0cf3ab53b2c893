/*
 * Plays a display during which the shown article can be deleted. The constructor fills the library
 * and picks the article to vanish; Run then starts the display by loading the window or clicking a
 * button, and uses the desktop's yields to call back once the display has begun. Whether it has
 * begun is read from the window's state, so yields before that do not count.
 */
#include "support/failing_display.h"

#include <cstdio>

#include "app/app_state.h"
#include "platform/folder_dialog.h"

namespace vantrel::test {

FailingDisplay::FailingDisplay(CoreWindow& w, Entry entry) : m_w(w), m_entry(entry) {
    w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string first = w.AddProblem("beats", "first", "Model ID = BEATS; WB = 110;");
    const std::string other = w.AddModel("two_bodies", "Model ID = TWO BODIES IN SPACE;");
    const std::string second = w.AddProblem("beats", "second", "Model ID = BEATS; WB = 120;");
    switch (entry) {
        case Entry::Startup:
            m_vanishing = first;
            w.Create();
            break;
        case Entry::ModelButton:
            m_vanishing = other;
            w.Start();
            break;
        case Entry::ProblemButton:
            m_vanishing = second;
            w.Start();
            break;
    }
}

// The result of the removal is ignored, so calling this again once the article has gone does no
// harm.
void FailingDisplay::Vanish() const { std::remove(m_vanishing.c_str()); }

bool FailingDisplay::Displaying() const {
    switch (m_entry) {
        case Entry::Startup:
            // Set so only while startup shows the problem.
            return m_w.s().SourceState == "MODEL" && m_w.s().ViewerState == "BROWSER";
        case Entry::ModelButton:
            return m_w.s().CurrentModel.FullPath == m_vanishing;
        case Entry::ProblemButton:
            return m_w.s().CurrentProblem.FullPath == m_vanishing;
    }
    return false;
}

bool FailingDisplay::Run(const std::function<void()>& atFirstYield, const std::function<void()>& atEveryYield) {
    if (m_entry != Entry::Startup) {
        // The chooser is given a folder, so "/index.htm" is cut off the article's path.
        const std::string folder = m_vanishing.substr(0, m_vanishing.rfind('/'));
        // The two actions are queued in order: the first selects the folder, the second accepts
        // it.
        m_w.desktop.folderActions.push_back([folder](FolderDialog& d) { d.Dir1.SetPath(folder); });
        m_w.desktop.folderActions.push_back([](FolderDialog& d) { d.cmdAccept.Click(); });
    }
    bool ran = false;
    m_w.desktop.onEveryYield = [&](long) {
        if (atEveryYield) atEveryYield();
        if (ran || !Displaying()) return;
        // Set before the callback, because a click inside it may yield again and would otherwise
        // start it a second time.
        ran = true;
        atFirstYield();
        if (atEveryYield) atEveryYield();
    };
    switch (m_entry) {
        case Entry::Startup:
            m_w.window->Form_Load();
            break;
        case Entry::ModelButton:
            m_w.c().cmdSelectModel0.Click();
            break;
        case Entry::ProblemButton:
            m_w.c().cmdSelectProblem0.Click();
            break;
    }
    // The handler refers to locals of this call and must not outlive it.
    m_w.desktop.onEveryYield = nullptr;
    return ran;
}

}  // namespace vantrel::test
