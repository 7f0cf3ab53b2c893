// Files far larger than any article (a planted one in a shared class library,
// a file replaced while the program runs) are refused with their size where
// they would be read; the program goes on, within a small address space,
// and no typed text is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "support/core_window.h"
#include "support/other_user.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// 64 bits wide, so products such as 8 * kGiB (8589934592) keep their value where a 32-bit type
// would wrap.
constexpr std::uint64_t kGiB = 1ull << 30;

// Makes `path` a file of `size` bytes that holds no disk.
void MakeSparse(const std::string& path, std::uint64_t size) {
    // An ofstream creates a file but no folders, and some cases plant into folders that the
    // library may not have yet. Opening the stream also empties an article that already stands at
    // `path`.
    fs::create_directories(fs::path(path).parent_path());
    { std::ofstream touch(path); }
    // The stream above is closed by the end of its block before the size is set. The call throws
    // if `path` could not be created, so a failed plant does not pass for an oversized file.
    fs::resize_file(path, size);
}

// Runs `job` as a user who is not root, in an address space far smaller than
// the files (unless the sanitizers, which reserve far more, are built in).
std::string InSmallMemory(const std::function<std::string()>& job) {
    // Every outcome comes back as a string, failures included, so the caller needs just one
    // comparison and a mismatch prints what happened.
    return test::AsOtherUser([&] {
#if !defined(__SANITIZE_ADDRESS__)
        // 768 MiB is far above the 64 MiB reading limit but far below the 3, 6 and 8 GiB files, so
        // an attempt to load one of those whole ends in bad_alloc. The 100 MiB help text would
        // fit; that case rests on the wording of the refusal alone.
        const rlimit limit{768ull << 20, 768ull << 20};
        // A limit that could not be set becomes a result that no case expects, so the test fails
        // instead of running without it.
        if (setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit");
#endif
        // bad_alloc derives from std::exception, so its handler has to stand first or it would be
        // reported as "escaped".
        try {
            return job();
        } catch (const std::bad_alloc&) {
            return std::string("out of memory");
        } catch (const std::exception& e) {
            return std::string("escaped: ") + e.what();
        }
    });
}

// Lets the other user into the window's library.
void OpenToOtherUser(const test::CoreWindow& w) {
    // Giving files to another user takes root; without it the owners stay as they are.
    if (!test::RunningAsRoot()) return;
    // The iterator visits what is inside the folder but not the folder itself, hence the separate
    // chown after the loop. lchown changes a symbolic link rather than the file it points to.
    for (const auto& entry : fs::recursive_directory_iterator(w.folder.Path()))
        ::lchown(entry.path().c_str(), test::kOtherUser, test::kOtherUser);
    ::chown(w.folder.Path().c_str(), test::kOtherUser, test::kOtherUser);
}

// Message boxes come out in square brackets and questions in braces, boxes first whatever order
// they appeared in. With neither, the result is empty, so an expected " shown: PROBLEM" also
// states that nothing was reported.
std::string Boxes(const test::ScriptedDesktop& desktop) {
    std::string out;
    for (const auto& box : desktop.boxes) out += "[" + box.prompt + "]";
    for (const auto& q : desktop.questions) out += "{" + q.prompt + "}";
    return out;
}

// `expected` is a function because the path of the problem's article is known only once the
// library has been made.
struct Case {
    const char* name;
    // Makes the library; the window is not yet started.
    std::function<void(test::CoreWindow&, const std::string& problem)> plant;
    // Does what the user does, as the other user, and tells what they saw.
    std::function<std::string(test::CoreWindow&, const std::string& problem)> act;
    std::function<std::string(const std::string& problem)> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// `size` is the complete wording, rounded and exact, such as "8.0 GiB (8589934592 bytes)"; `kind`
// brings its own article, as in "a help text".
std::string TooLarge(const std::string& size, const char* kind) {
    return "The file is " + size + ", larger than the 64.0 MiB (67108864 bytes) that Vantrel reads of " + kind + ".";
}

class OversizedFiles : public ::testing::TestWithParam<Case> {};

TEST_P(OversizedFiles, AreRefusedWithTheirSizeAndNothingIsLost) {
    const Case& c = GetParam();
    test::CoreWindow w;
    w.AddModel("beats", "Model ID = BEATS; WG = 100;");
    const std::string problem = w.AddProblem("beats", "first", "Model ID = BEATS; WG = 200;");
    // Planting comes before the change of owner, so that planted files and folders are handed over
    // as well. The article case later replaces its file from within `act`, as the other user.
    c.plant(w, problem);
    OpenToOtherUser(w);
    const std::string seen = InSmallMemory([&] {
        try {
            return c.act(w, problem);
        } catch (const AppError& e) {
            // No case expects text that starts with "raised", so an AppError that gets out of the
            // window fails the comparison and shows its number.
            return "raised " + std::to_string(e.Number()) + " " + e.Description();
        }
    });
    EXPECT_EQ(seen, c.expected(problem));
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Readers, OversizedFiles,
    ::testing::Values(
        Case{"TheFirstProblemAtStart",
             [](test::CoreWindow&, const std::string& problem) { MakeSparse(problem, 8 * kGiB); },
             [](test::CoreWindow& w, const std::string&) {
                 w.Start();
                 return Boxes(w.desktop) + " shown: " + w.s().SourceState;
             },
             [](const std::string& problem) {
                 // One box is expected, and after it the window shows the model's article in place
                 // of the problem's.
                 return "[EXCEPTION 7\r\n" + TooLarge("8.0 GiB (8589934592 bytes)", "an article") +
                        "\r\nerror opening file `" + problem +
                        "`\r\n .. in DisplayProblemInDefaultStates\r\nin Form_Load] shown: MODEL";
             }},
        Case{"TheArticleReplacedWhileItsEditIsUnsaved", [](test::CoreWindow&, const std::string&) {},
             [](test::CoreWindow& w, const std::string& problem) {
                 w.Start();
                 w.c().cmdEditOrView.Click();
                 const std::string typed = w.c().txtProblemText.Text() + "typed by the student";
                 w.c().txtProblemText.SetText(typed);
                 MakeSparse(problem, 6 * kGiB);
                 // Queued before the click, because the question is asked while the save is still
                 // running.
                 w.desktop.questionAnswers.push_back("Cancel");
                 w.c().cmdSaveSilently0.Click();
                 // The size is read after the save: 6 * 1073741824 = 6442450944 means that Cancel
                 // left the replaced file as it was.
                 return Boxes(w.desktop) + (w.c().txtProblemText.Text() == typed ? " text kept " : " text lost ") +
                        std::to_string(fs::file_size(problem));
             },
             [](const std::string& problem) {
                 return "{The file\r\n" + problem +
                        "\r\nwas changed elsewhere after Vantrel read it.\r\nOverwrite those changes with the text "
                        "shown here?} text kept 6442450944";
             }},
        Case{"AHelpText",
             [](test::CoreWindow& w, const std::string&) {
                 MakeSparse(w.folder.Path() + "/Readme/Readme.txt", 100ull << 20);
             },
             [](test::CoreWindow& w, const std::string&) {
                 w.Start();
                 w.c().mnuReadme.Click();
                 return Boxes(w.desktop) + w.c().txtProblemText.Text();
             },
             [](const std::string&) {
                 // The refusal appears in the text pane in place of the help; a message box would
                 // add a bracketed part in front.
                 return "problems when reading a file: \r\n7  " + TooLarge("100.0 MiB (104857600 bytes)", "a help text");
             }},
        Case{"ARecoveryCopyBesideTheArticle",
             [](test::CoreWindow& w, const std::string&) {
                 MakeSparse(w.folder.Path() + "/Models/beats/Problems/first/.vantrel-save-AAAAAAAAAAAA", 3 * kGiB);
             },
             [](test::CoreWindow& w, const std::string&) {
                 w.Start();
                 return Boxes(w.desktop) + " shown: " + w.s().SourceState;
             },
             [](const std::string&) { return std::string(" shown: PROBLEM"); }},
        Case{"TheShippedCopyOfTheArticle",
             [](test::CoreWindow& w, const std::string&) {
                 MakeSparse(w.folder.Path() + "/shipped/Models/beats/Problems/first/index.htm", 3 * kGiB);
             },
             [](test::CoreWindow& w, const std::string&) {
                 // Create and Form_Load are called separately here because the shipped folder has
                 // to be set before the window loads.
                 w.Create();
                 w.window->SetShippedLibraryFolder(w.folder.Path() + "/shipped");
                 w.window->Form_Load();
                 return Boxes(w.desktop) + " shown: " + w.s().SourceState +
                        (w.c().mnuRestoreLibraryVersion.Enabled() ? ", restore offered" : ", nothing to restore");
             },
             [](const std::string&) { return std::string(" shown: PROBLEM, nothing to restore"); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
