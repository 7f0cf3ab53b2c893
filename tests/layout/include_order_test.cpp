// The folders of src/ include each other from the bottom up only, in the
// order CODING_GUIDELINES.md states. The order is read from that file, so the
// rule written down and the rule checked are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VANTREL_SOURCE_ROOT;

std::string ReadFile(const fs::path& path) { return vantrel::test::ReadFileBytes(path.string()); }

// Takes off spaces and tabs at both ends. Text made of nothing else returns early, since substr
// would throw on a start of npos.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The order is the one line of the guidelines made of folder names joined by
// "<", bottom first.
std::vector<std::string> LayerOrder(const std::string& guidelines) {
    std::istringstream lines(guidelines);
    std::string line;
    while (std::getline(lines, line)) {
        // A backtick rules a line out even if it has the right shape, so folder names set as
        // inline code in prose are not taken for the order.
        if (line.find('<') == std::string::npos || line.find('`') != std::string::npos) continue;
        std::vector<std::string> names;
        std::istringstream parts(line);
        std::string part;
        bool plain = true;
        while (std::getline(parts, part, '<')) {
            part = Trim(part);
            // A space inside a part marks prose: "text with a < b" yields the part "text with a".
            // An empty part, as before a leading "<", rules the line out as well.
            if (part.empty() || part.find(' ') != std::string::npos) plain = false;
            names.push_back(part);
        }
        // Two names could be a plain comparison such as "a < b", so at least three are asked for.
        // The first line that fits wins, and later ones are not looked at.
        if (plain && names.size() > 2) return names;
    }
    return {};
}

// The layer of a file under src/: its first folder, or its own name for a
// file directly in src/ (main.cpp).
std::string LayerOf(const fs::path& relative) {
    // The path must be relative and not empty: an absolute one would give "/" as its layer, and an
    // empty one has no first element to read.
    return relative.begin()->string();
}

// A finding on a whole file carries the path alone in `where`; the line number is added for an
// include.
struct Finding {
    std::string where;  // "src/run/x.cpp:12"
    std::string what;
};

// Ranks the file's folder and the included folder by their index in `order`, and reports an
// include whose rank is the higher. Equal ranks pass, so a folder may include itself. A folder
// missing from `order` is reported too, on either side.
std::vector<Finding> UpwardIncludes(const fs::path& src, const std::vector<std::string>& order) {
    // With the order platform, app, run, ui, the rank of run is 2 and that of ui is 3. The result
    // is signed so that -1 can stand for a name not in the order.
    auto rank = [&](const std::string& layer) -> long {
        const auto it = std::find(order.begin(), order.end(), layer);
        return it == order.end() ? -1 : it - order.begin();
    };
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration comes in no set order. Sorting keeps the report stable, which the
    // scratch tree test needs because it compares the whole text.
    std::sort(files.begin(), files.end());
    // Group 1 stops at the first slash, so "ui/a/b.h" gives ui. Includes in angle brackets, and
    // quoted ones without a folder, do not match and go unchecked.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/[^"]*")re");
    std::vector<Finding> findings;
    for (const auto& file : files) {
        const fs::path relative = fs::relative(file, src);
        const std::string layer = LayerOf(relative);
        // `src` must not end in a separator, or its filename would be empty and the leading "src"
        // lost from the report.
        const std::string shown = (src.filename() / relative).generic_string();
        const long own = rank(layer);
        // Without a rank of its own the file has nothing to be compared with, so it gets one
        // finding and its includes are not read.
        if (own < 0) {
            findings.push_back({shown, "lies in " + layer + ", which the order does not name"});
            continue;
        }
        std::istringstream lines(ReadFile(file));
        std::string line;
        // The count goes up on skipped lines too, so `number` is the line's place in the file,
        // from 1.
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            const long other = rank(target);
            if (other < 0) {
                findings.push_back({shown + ":" + std::to_string(number),
                                    "includes " + Trim(line) + " from " + target +
                                        ", which the order does not name"});
            } else if (other > own) {
                findings.push_back({shown + ":" + std::to_string(number),
                                    "includes " + Trim(line) + " from " + target + ", which lies above " +
                                        layer});
            }
        }
    }
    return findings;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const auto& f : findings) out += f.where + ": " + f.what + "\n";
    return out;
}

}  // namespace

TEST(IncludeOrder, TheGuidelinesStateTheOrderOfEveryFolder) {
    const auto order = LayerOrder(ReadFile(kRoot / "CODING_GUIDELINES.md"));
    const std::vector<std::string> expected{"platform", "app", "library", "params", "help", "graphs",
                                            "run",      "models", "ui",   "qt",     "main.cpp"};
    EXPECT_EQ(order, expected);
}

TEST(IncludeOrder, NoFileOfTheSourceIncludesAFolderAboveItsOwn) {
    const auto order = LayerOrder(ReadFile(kRoot / "CODING_GUIDELINES.md"));
    // An empty order would report all the source files as unnamed and bury the real cause, so the
    // test stops here.
    ASSERT_FALSE(order.empty()) << "CODING_GUIDELINES.md states no order of the folders";
    const auto findings = UpwardIncludes(kRoot / "src", order);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// The same check on a scratch tree: an include of the panes from run/ is
// named with its file and line; includes downwards and within a folder pass.
TEST(IncludeOrder, AnIncludeThatRunsUpIsNamedWithItsFileAndLine) {
    vantrel::test::TempFolder dir;
    const fs::path src = fs::path(dir.Path()) / "src";
    dir.Write("src/run/plotter.cpp",
              "#include \"run/plotter.h\"\n#include \"app/app_state.h\"\n#include <vector>\n"
              "  #include \"ui/panes.h\"\n");
    dir.Write("src/ui/panes.cpp", "#include \"ui/panes.h\"\n#include \"run/plotter.h\"\n");
    dir.Write("src/extra/thing.h", "#pragma once\n");
    dir.Write("src/main.cpp", "#include \"qt/qt_application.h\"\n#include \"gadgets/x.h\"\n");
    const std::vector<std::string> order{"platform", "app", "run", "ui", "qt", "main.cpp"};
    const auto findings = UpwardIncludes(src, order);
    EXPECT_EQ(Describe(findings),
              "src/extra/thing.h: lies in extra, which the order does not name\n"
              "src/main.cpp:2: includes #include \"gadgets/x.h\" from gadgets, which the order does not name\n"
              "src/run/plotter.cpp:4: includes #include \"ui/panes.h\" from ui, which lies above run\n");
}

TEST(IncludeOrder, TheOrderIsTheLineOfNamesJoinedByLessThan) {
    // The first line fails on the spaces inside its parts and the fences hold no "<", which leaves
    // the third line.
    EXPECT_EQ(LayerOrder("text with a < b in prose\n```\na  <  b  <  c\n```\n"),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(LayerOrder("`x` < `y` < `z`\n"), std::vector<std::string>{});
}
