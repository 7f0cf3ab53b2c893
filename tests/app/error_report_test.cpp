/*
 * Pins the exact text of the error box and the order in which context lines pile up on an error
 * that is raised again. Shown throws an error, hands it to ShowErrorMessage on a scripted desktop
 * and returns the prompt recorded there. Innermost, Middle and Outer form a call chain in which
 * each catching level adds one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/error_report.h"
#include "platform/app_error.h"
#include "support/scripted_desktop.h"

namespace vantrel {
namespace {

using test::ScriptedDesktop;

// The box text shown for an error being handled.
std::string Shown(const AppError& error, const std::string& context) {
    ScriptedDesktop desktop;
    try {
        throw error;
    } catch (const AppError& e) {
        ShowErrorMessage(desktop, e, context);
    }
    EXPECT_EQ(desktop.boxes.size(), 1u);
    // EXPECT_EQ lets the test run on after a failure, so an empty list has to be turned away
    // before boxes[0] is read.
    if (desktop.boxes.empty()) return {};
    EXPECT_EQ(desktop.boxes[0].style, vbOKOnly);
    return desktop.boxes[0].prompt;
}

TEST(ShowErrorMessage, ShowsNumberDescriptionAndContextOnThreeLines) {
    struct Case {
        int number;
        std::string description, context, shown;
    };
    // An empty context still leaves the second line break at the end, and an empty description
    // leaves an empty middle line. A description with its own line break makes the box four lines
    // long.
    const std::vector<Case> cases{
        {5, "D", "in cmdApply_Click", "EXCEPTION 5\r\nD\r\nin cmdApply_Click"},
        {-2147221504, "Automation error", "in cmdSelectViewer",
         "EXCEPTION -2147221504\r\nAutomation error\r\nin cmdSelectViewer"},
        {-1, "x", "", "EXCEPTION -1\r\nx\r\n"},
        {0, "", "ctx", "EXCEPTION 0\r\n\r\nctx"},
        {52, "Bad file name\r\nexception when reading", "in cmdOpen_Click",
         "EXCEPTION 52\r\nBad file name\r\nexception when reading\r\nin cmdOpen_Click"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(AppError(c.number, c.description), c.context), c.shown);
}

TEST(ShowErrorMessage, CutsTheTextToItsFirstThousandCharacters) {
    const std::string head = "EXCEPTION 5\r\n";
    const std::string context = "in cmdApply_Click";

    const std::string shown = Shown(AppError(5, std::string(2000, 'd')), context);
    EXPECT_EQ(shown, head + std::string(1000 - head.size(), 'd'));
    EXPECT_EQ(shown.find("in cmdApply"), std::string::npos);

    // Exactly 1000 stays whole; one more loses the last character.
    const std::size_t fits = 1000 - head.size() - 2 - context.size();
    // The head has 13 characters and the context 17, so fits is 968, and 13 + 968 + 2 + 17 = 1000.
    EXPECT_EQ(Shown(AppError(5, std::string(fits, 'd')), context),
              head + std::string(fits, 'd') + "\r\n" + context);
    EXPECT_EQ(Shown(AppError(5, std::string(fits + 1, 'd')), context),
              head + std::string(fits + 1, 'd') + "\r\nin cmdApply_Clic");
}

void Innermost() {
    throw AppError(err::kBadFileName, "Bad file name");
}

void Middle() {
    try {
        Innermost();
    } catch (const AppError& e) {
        RaiseWithContext(e, "exception when reading file");
    }
}

void Outer() {
    try {
        Middle();
    } catch (const AppError& e) {
        RaiseWithContext(e, "in DisplayModelInTextState");
    }
}

TEST(RaiseWithContext, KeepsTheNumberAndStacksContextLinesInnermostFirst) {
    try {
        Outer();
        ADD_FAILURE() << "nothing raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 52);
        EXPECT_EQ(e.Description(),
                  "Bad file name\r\nexception when reading file\r\nin DisplayModelInTextState");
    }
}

}  // namespace
}  // namespace vantrel
