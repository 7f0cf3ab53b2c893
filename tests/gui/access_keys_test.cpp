// The window by keys alone: every menu of the bar and every item in it, and
// every control of the panel, is reached with its access key; no key repeats
// within one menu, on the bar, or on the panel, and the panel's keys are not
// the bar's; no key of the whole window is answered by two of its controls.
// Escape closes the window beside the main one.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTest>

#include "gui/support/program_folder.h"
#include "gui/support/window_harness.h"
#include "ui/main_window.h"

namespace vantrel::test {
namespace {

// The letter of a text's access key, upper case; 0 when it has none.
QChar AccessKey(const QString& text) {
    // The bound stops one short of the end, so a lone '&' as the last character marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // A doubled '&' is a literal ampersand, so both characters are passed over: in "Save &&
        // &Quit" the pair at 5 and 6 is skipped and the '&' at 8 gives Q.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}

// Works for letters and digits, as Qt's key codes for them equal their upper-case Unicode values:
// 'r' becomes 'R', 0x52, which is Qt::Key_R.
Qt::Key KeyOf(QChar letter) { return static_cast<Qt::Key>(letter.toUpper().unicode()); }

// Gives each test a fresh window on a copied library, and reaches its controls either as the
// core's objects or as the Qt widgets that show them.
class AccessKeysTest : public ::testing::Test {
protected:
    AccessKeysTest() {
        folder.CopyFixture("library_basic");
        window = StartWindow(folder.Path());
        // gtest's ASSERT macros cannot be used in a constructor, so the outcome is kept and each
        // test asserts it first.
        loaded = WaitForPage(window->Viewer(), "/Problems/first/index.htm");
        // Qt matches shortcuts and access keys in the active window, so the key presses of the
        // tests depend on this.
        window->activateWindow();
    }
    MainControls& C() { return window->Core().Controls(); }
    QWidget* Panel() { return Find<QWidget>(*window, "fraMain"); }

    // The panel's controls by name, in every caption each of them takes.
    std::map<std::string, QAbstractButton*> PanelButtons() {
        // Keyed by object name, so two buttons of one name would leave a single entry. The search
        // goes down through nested children, and the pointers are borrowed from the window.
        std::map<std::string, QAbstractButton*> buttons;
        for (QAbstractButton* b : Panel()->findChildren<QAbstractButton*>())
            buttons[b->objectName().toStdString()] = b;
        return buttons;
    }

    // Declared before window and so destroyed after it: the folder the window was started on
    // outlasts it.
    ProgramFolder folder;
    std::unique_ptr<qt::QtMainWindow> window;
    bool loaded = false;
};

// The panel buttons whose key is a command of the bar that does what the
// button does, and the one that has no key of its own (it is View, Hide/Display
// Articles).
const std::map<std::string, std::string> kBarCommandKeys = {
    {"cmdRun0", "mnuRun"}, {"cmdStep", "mnuStep"}, {"cmdEnd0", "mnuEnd"}};
// Checked both ways: a button listed here must have no key, and one not listed must have one.
const std::set<std::string> kWithoutKey = {"cmdHideArticles"};

TEST_F(AccessKeysTest, NoAccessKeyRepeatsWithinAMenuTheBarOrThePanel) {
    ASSERT_TRUE(loaded);
    // Both are filled by the walk over the bar before a panel button is looked at: bar holds the
    // letters taken, barCommand the object name behind each letter.
    std::set<QChar> bar;
    std::map<QChar, std::string> barCommand;
    for (QAction* title : window->menuBar()->actions()) {
        const QChar key = AccessKey(title->text());
        ASSERT_FALSE(key.isNull()) << title->text().toStdString();
        EXPECT_TRUE(bar.insert(key).second) << "bar key repeats: " << title->text().toStdString();
        barCommand[key] = title->objectName().toStdString();
        // An entry without a menu is a command on the bar itself, so its key is all there is to
        // check.
        if (!title->menu()) continue;
        std::set<QChar> inMenu;
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QChar k = AccessKey(item->text());
            EXPECT_FALSE(k.isNull()) << "no key: " << item->text().toStdString();
            // A second item without a key fails here as well, as the null letter is already in the
            // set.
            EXPECT_TRUE(inMenu.insert(k).second)
                << "key repeats in " << title->text().toStdString() << ": " << item->text().toStdString();
        }
    }

    // The panel in each caption its controls take.
    const std::vector<std::vector<std::pair<Captioned*, const char*>>> states = {
        {},
        {{&C().cmdEditOrView, "View"},
         {&C().cmdSelectViewer, "In Text"},
         {&C().cmdSuspend, "Resume"},
         {&C().cmdSnapTab0, "Hide Enlarged"},
         {&C().cmdDisplaySnapShot0, "Hide Slide"},
         {&C().cmdHideArticles, "Display"}},
    };
    // The empty state runs first and leaves the captions as the window started with them. The
    // second sets captions that carry no '&', yet a key is expected on the button afterwards, so
    // the mark has to be added on the way from SetCaption to the Qt button's text.
    for (const auto& state : states) {
        for (const auto& [control, caption] : state) control->SetCaption(caption);
        // Fresh for each state, so keys are compared among captions of the same state.
        std::map<QChar, std::string> panel;
        for (const auto& [name, button] : PanelButtons()) {
            const QChar key = AccessKey(button->text());
            if (kWithoutKey.count(name)) {
                EXPECT_TRUE(key.isNull()) << name;
                continue;
            }
            ASSERT_FALSE(key.isNull()) << name << " " << button->text().toStdString();
            // These buttons leave before the two checks below, which they would fail: cmdRun0 is
            // expected to carry the same letter as mnuRun on the bar.
            if (kBarCommandKeys.count(name)) {
                // For a letter the bar does not use, operator[] yields an empty name, so the
                // comparison fails instead of throwing.
                EXPECT_EQ(barCommand[key], kBarCommandKeys.at(name)) << name;
                continue;
            }
            EXPECT_EQ(bar.count(key), 0u) << name << " takes the bar's key " << QString(key).toStdString();
            // emplace leaves an existing entry alone, so on a clash the message can still name the
            // button that had the key first.
            EXPECT_TRUE(panel.emplace(key, name).second)
                << name << " and " << panel[key] << " share " << QString(key).toStdString();
        }
    }
}

// Whatever of the window answers a key without a menu open: the bar's menus
// and commands, every button, every label's buddy, every frame's and tab's
// title, every action's and shortcut's keys. Each key with who answers it.
std::map<QString, std::set<std::string>> WindowKeys(QWidget& window) {
    std::map<QString, std::set<std::string>> keys;
    auto add = [&keys](const QKeySequence& key, const QString& who) {
        if (!key.isEmpty()) keys[key.toString(QKeySequence::PortableText)].insert(who.toStdString());
    };
    auto* main = qobject_cast<QMainWindow*>(&window);
    if (main && main->menuWidget())
        for (QAction* title : main->menuBar()->actions())
            add(QKeySequence::mnemonic(title->text()), QStringLiteral("bar ") + title->text());
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        add(b->shortcut(), QStringLiteral("button ") + b->objectName() + QLatin1Char(' ') + b->text());
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy()) add(QKeySequence::mnemonic(l->text()), QStringLiteral("label ") + l->objectName());
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
        add(QKeySequence::mnemonic(g->title()), QStringLiteral("frame ") + g->objectName());
    for (QTabBar* bar : window.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            add(QKeySequence::mnemonic(bar->tabText(i)), QStringLiteral("tab ") + bar->tabText(i));
    // An item's own keys (Ctrl+M) answer with its menu closed; a menu's
    // item of the bar is counted once, as the bar's.
    for (QAction* a : window.findChildren<QAction*>()) {
        if (main && main->menuWidget() && main->menuBar()->actions().contains(a)) continue;
        for (const QKeySequence& k : a->shortcuts())
            add(k, QStringLiteral("action ") + a->objectName() + QLatin1Char(' ') + a->text());
    }
    for (QShortcut* sc : window.findChildren<QShortcut*>())
        for (const QKeySequence& k : sc->keys()) add(k, QStringLiteral("shortcut ") + sc->objectName());
    return keys;
}

TEST_F(AccessKeysTest, NoKeyOfTheWholeWindowIsAnsweredByTwoOfItsControls) {
    ASSERT_TRUE(loaded);
    // The window as it starts, and with every toggle of the panel turned.
    const std::vector<std::vector<std::pair<Captioned*, const char*>>> states = {
        {},
        {{&C().cmdEditOrView, "View"},
         {&C().cmdSelectViewer, "In Text"},
         {&C().cmdSuspend, "Resume"},
         {&C().cmdSnapTab0, "Hide Enlarged"},
         {&C().cmdDisplaySnapShot0, "Hide Slide"},
         {&C().cmdHideArticles, "Display"},
         {&C().cmdToggleModelProblem, "Display"}},
    };
    int keysSeen = 0;
    for (const auto& state : states) {
        for (const auto& [control, caption] : state) control->SetCaption(caption);
        QCoreApplication::processEvents();
        for (const auto& [key, owners] : WindowKeys(*window)) {
            ++keysSeen;
            std::string who;
            for (const std::string& o : owners) who += "\n  " + o;
            EXPECT_EQ(owners.size(), 1u) << key.toStdString() << " is answered by:" << who;
        }
    }
    EXPECT_GT(keysSeen, 0);

    // Alt+P: the Display button alone; the articles' Display shows no key.
    EXPECT_EQ(Find<QAbstractButton>(*window, "cmdToggleModelProblem")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_P));
    EXPECT_TRUE(Find<QAbstractButton>(*window, "cmdHideArticles")->shortcut().isEmpty());
    // The Run, Step and End buttons leave their keys to the bar's commands of
    // the same names, which press them.
    for (const char* name : {"cmdRun0", "cmdStep", "cmdEnd0"})
        EXPECT_TRUE(Find<QAbstractButton>(*window, name)->shortcut().isEmpty()) << name;
}

// Swaps the handlers for counters, presses each panel button by keyboard and compares the whole
// click map, so a key that also sets off another watched control fails too.
TEST_F(AccessKeysTest, EveryPanelControlIsPressedByItsKey) {
    ASSERT_TRUE(loaded);
    std::map<std::string, int> clicks;
    std::map<std::string, Control*> controls;
    // Replacing onClick keeps a press from running the real command, and enabling the control lets
    // it be pressed whatever state the window started in. The names passed are literals, so the
    // captured pointer stays valid.
    auto watch = [&](const char* name, auto& control) {
        control.onClick = [&clicks, name] { ++clicks[name]; };
        control.SetEnabled(true);
        controls[name] = &control;
    };
    MainControls& c = C();
    watch("cmdSelectModel0", c.cmdSelectModel0);
    watch("cmdToggleModelProblem", c.cmdToggleModelProblem);
    watch("cmdSelectProblem0", c.cmdSelectProblem0);
    watch("cmdApply0", c.cmdApply0);
    watch("cmdEditOrView", c.cmdEditOrView);
    watch("cmdSelectViewer", c.cmdSelectViewer);
    watch("cmdSaveSilently0", c.cmdSaveSilently0);
    watch("cmdSaveProblem0", c.cmdSaveProblem0);
    watch("cmdHideArticles", c.cmdHideArticles);
    watch("chkAutoRedraw", c.chkAutoRedraw);
    watch("cmdSnapTab0", c.cmdSnapTab0);
    watch("cmdDisplaySnapShot0", c.cmdDisplaySnapShot0);
    watch("cmdCleanUp0", c.cmdCleanUp0);
    watch("cmdSuspend", c.cmdSuspend);
    watch("cmdStep", c.cmdStep);
    watch("cmdRun0", c.cmdRun0);
    watch("cmdStop", c.cmdStop);
    watch("cmdEnd0", c.cmdEnd0);
    // What the bar's commands of the same names reach.
    watch("mnuRun", c.mnuRun);
    watch("mnuStep", c.mnuStep);
    watch("mnuEnd", c.mnuEnd);
    QCoreApplication::processEvents();

    const auto buttons = PanelButtons();
    // The 18 panel controls watched above; the three bar commands are in controls too but are not
    // panel buttons. With the lookup in the loop, this catches a button added to the panel without
    // a watch.
    EXPECT_EQ(buttons.size(), 18u);
    for (const auto& [name, button] : buttons) {
        ASSERT_TRUE(controls.count(name)) << name;
        clicks.clear();
        const QChar key = AccessKey(button->text());
        if (key.isNull()) {
            // Reached with Tab, pressed with Space.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            WaitUntil([&] { return !clicks.empty(); }, 2000);
            EXPECT_EQ(clicks, (std::map<std::string, int>{{name, 1}})) << name;
            continue;
        }
        QTest::keyClick(window.get(), KeyOf(key), Qt::AltModifier);
        // A button pressed by its key shows itself pressed for a moment first.
        WaitUntil([&] { return !clicks.empty(); }, 2000);
        // For cmdRun0 the expected map is {mnuRun: 1}: the letter goes to the bar's command, and
        // the panel button itself counts no click.
        const std::string reached = kBarCommandKeys.count(name) ? kBarCommandKeys.at(name) : name;
        EXPECT_EQ(clicks, (std::map<std::string, int>{{reached, 1}})) << name << " Alt+" << QString(key).toStdString();
    }

    // Tab from the first control reaches every one of them.
    std::set<std::string> tabbed;
    buttons.at("cmdSelectModel0")->setFocus(Qt::TabFocusReason);
    // The limit of 200 ends the walk when focus goes round without meeting every button. Other
    // widgets that take focus on the way are passed over.
    for (int i = 0; i < 200 && tabbed.size() < buttons.size(); ++i) {
        if (QWidget* f = QApplication::focusWidget())
            if (buttons.count(f->objectName().toStdString())) tabbed.insert(f->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Tab);
    }
    EXPECT_EQ(tabbed.size(), buttons.size());
}

TEST_F(AccessKeysTest, EveryMenuItemIsReachedByKeysAlone) {
    ASSERT_TRUE(loaded);
    // Every item of the core counts its clicks instead of acting.
    MainControls& c = C();
    // The names must equal the objectName of the menu's QAction, as the walk below looks items up
    // by it.
    std::map<std::string, MenuItem*> items = {
        {"mnuSelectModel", &c.mnuSelectModel},   {"mnuSelectProblem", &c.mnuSelectProblem},
        {"mnuSaveFromText", &c.mnuSaveFromText}, {"mnuSaveAs", &c.mnuSaveAs},
        {"mnuText", &c.mnuText},                 {"mnuBrowser", &c.mnuBrowser},
        {"mnuHideArticles", &c.mnuHideArticles}, {"mnuHideControlPanel", &c.mnuHideControlPanel},
        {"mnuHideDisplayEnlarged", &c.mnuHideDisplayEnlarged},
        {"mnuHideDisplaySlide", &c.mnuHideDisplaySlide},
        {"mnuCleanUp", &c.mnuCleanUp},           {"mnuEditor", &c.mnuEditor},
        {"mnuUser", &c.mnuUser},                 {"mnuApply", &c.mnuApply},
        {"mnuParametersInUse", &c.mnuParametersInUse},
        {"mnuRunReport", &c.mnuRunReport},       {"mnuRestoreLibraryVersion", &c.mnuRestoreLibraryVersion},
        {"mnuSpeedFull", &c.mnuSpeedFull},       {"mnuSpeedFast", &c.mnuSpeedFast},
        {"mnuSpeedNormal", &c.mnuSpeedNormal},   {"mnuSpeedSlow", &c.mnuSpeedSlow},
        {"mnuReadme", &c.mnuReadme},             {"mnuAddModelAProblems", &c.mnuAddModelAProblems},
        {"mnuBriefInstruction", &c.mnuBriefInstruction},
        {"mnuHowToEditProblem", &c.mnuHowToEditProblem},
        {"mnuAbout", &c.mnuAbout},
    };
    std::map<std::string, int> clicks;
    for (auto& [name, item] : items) {
        // The handler captures this copy and so does not depend on the loop's binding.
        const std::string n = name;
        item->onClick = [&clicks, n] { ++clicks[n]; };
    }
    // Items that reach a disabled button are shown disabled: every button on.
    for (Button* b : {&c.cmdApply0, &c.cmdSaveSilently0, &c.cmdSaveProblem0, &c.cmdSnapTab0,
                      &c.cmdDisplaySnapShot0, &c.cmdCleanUp0, &c.cmdHideArticles})
        b->SetEnabled(true);
    for (auto& [name, item] : items) item->SetEnabled(true);
    QCoreApplication::processEvents();

    // Counts the items really tried, so that an item skipped by the lookup below cannot go
    // unnoticed.
    int walked = 0;
    for (QAction* title : window->menuBar()->actions()) {
        if (!title->menu()) continue;
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator()) continue;
            const std::string name = item->objectName().toStdString();
            if (!items.count(name) && name != "mnuFitGraphs") continue;  // an item this walk does not know
            clicks.clear();
            bool toggled = false;
            // Watches the QAction itself, beside the core's click counter; for mnuFitGraphs, which
            // has no counter, this is the check that it was triggered.
            QMetaObject::Connection seen =
                QObject::connect(item, &QAction::triggered, [&toggled] { toggled = true; });
            window->activateWindow();
            QTest::keyClick(window.get(), KeyOf(AccessKey(title->text())), Qt::AltModifier);
            // The item's letter is meant for an open menu, so the popup has to be up before it is
            // sent.
            ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == title->menu(); }, 3000))
                << title->text().toStdString();
            // Sent without Alt, to the menu itself. A letter held by one item triggers it at once,
            // while a shared one would just move the highlight.
            QTest::keyClick(title->menu(), KeyOf(AccessKey(item->text())));
            // toggled belongs to this round of the loop, so its connection is dropped before the
            // next item.
            QObject::disconnect(seen);
            EXPECT_TRUE(toggled) << name;
            if (name != "mnuFitGraphs") {
                EXPECT_EQ(clicks, (std::map<std::string, int>{{name, 1}})) << name;
            }
            // A menu left open would still be up when the next round sends its Alt key.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
            ++walked;
        }
    }
    // The 26 counted items and mnuFitGraphs make 27.
    EXPECT_EQ(walked, static_cast<int>(items.size()) + 1);
    // Alt+W, U is "as User" at once: Parameters in Use no longer shares U.
    EXPECT_EQ(AccessKey(Find<QAction>(*window, "mnuUser")->text()), QChar(u'U'));
}

TEST_F(AccessKeysTest, EscapeClosesEachWindowBesideTheMainOne) {
    ASSERT_TRUE(loaded);
    // Parameters in Use (Ctrl+U) and Run Report (Ctrl+R).
    for (Qt::Key key : {Qt::Key_U, Qt::Key_R}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        window->activateWindow();
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        QDialog* beside = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // Takes a visible dialog that is not modal. The visibility check also keeps the dialog
            // closed in the first round from being taken for the second one.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !d->isModal()) beside = d;
            return beside != nullptr;
        }, 5000));
        beside->activateWindow();
        // Escape goes to the child that holds the focus, as a user's key would, so a child that
        // kept the key to itself would fail the test.
        QWidget* focus = beside->focusWidget() ? beside->focusWidget() : beside;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !beside->isVisible(); }, 3000)) << beside->windowTitle().toStdString();
        EXPECT_TRUE(window->isVisible());
    }
}

}  // namespace
}  // namespace vantrel::test
