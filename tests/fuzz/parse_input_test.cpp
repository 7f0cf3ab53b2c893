// The inputs that once broke the parser, kept for the fuzz target, and the
// shipped articles it is seeded from, replayed through the target's own
// checks in every test run, not only in the fuzz build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/parse_input.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A failed check of the target, reported as a failure of the input instead
// of the trap that makes libFuzzer keep it.
[[noreturn]] void Throw(const char* what, int line) {
    throw std::logic_error("the check at parse_input.cpp:" + std::to_string(line) + " failed: " + what);
}

TEST(FuzzInputs, EveryKeptInputAndEveryShippedArticlePassesTheChecksOfTheFuzzTarget) {
    fuzz::OnCheckFailed(Throw);
    struct Source {
        fs::path folder;
        std::string name;  // the files taken, or empty for every file
    };
    for (const Source& source :
         {Source{VANTREL_FUZZ_REGRESSIONS, ""}, Source{VANTREL_LIBRARY_DIR, "index.htm"}}) {
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::recursive_directory_iterator(source.folder))
            if (entry.is_regular_file() && (source.name.empty() || entry.path().filename() == source.name))
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
        ASSERT_FALSE(inputs.empty()) << source.folder;
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            try {
                fuzz::ParseInput(test::ReadFileBytes(input.string()));
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            } catch (...) {
                ADD_FAILURE() << "something other than a std::exception left the parser";
            }
        }
    }
    fuzz::OnCheckFailed(nullptr);
}

}  // namespace
}  // namespace vantrel
