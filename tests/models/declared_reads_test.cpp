// Each model reads exactly the parameters it declares, in the declared order
// and through the declared typed read: the list the parameters window and the
// checks before a run rely on cannot drift from the code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/paths.h"
#include "support/location_of.h"
#include "models/model_parameters.h"
#include "models/model_registry.h"
#include "params/parameter_table.h"
#include "support/core_window.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

using test::LocationOf;

// The defaulted comparison covers both members, so comparing two vectors of Read checks names,
// types and order at once.
struct Read {
    std::string name;
    ParameterType type;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so a failed comparison of lists prints
// entries as name/number instead of raw bytes.
void PrintTo(const Read& r, std::ostream* os) { *os << r.name << "/" << static_cast<int>(r.type); }

TEST(DeclaredReads, EachModelReadsWhatItDeclaresInOrderAndType) {
    const std::map<std::string, std::string> problemOf = {
        {"one_dimentional_conductivity", "ONE DIMENTIONAL CONDUCTIVITY"},
        {"two_bodies_in_space", "TWO BODIES IN SPACE"},
        {"beats", "BEATS"}};
    for (const auto& [folder, id] : problemOf) {
        test::CoreWindow w;
        // The library is copied into the window's own folder before Start, so the run works on a
        // copy and the shipped files stay as they are.
        fs::copy(fs::path(VANTREL_LIBRARY_DIR), w.folder.Path(), fs::copy_options::recursive);
        w.Start();
        // The first shipped problem of the model, shown as a user would.
        std::vector<std::string> problems;
        for (const auto& p : fs::directory_iterator(w.ModelsFolder() + "/" + folder + "/Problems"))
            problems.push_back(p.path().filename().string());
        ASSERT_FALSE(problems.empty()) << folder;
        // A directory iterator gives its entries in no specified order. Sorting makes
        // problems.front() the same problem on every machine.
        std::sort(problems.begin(), problems.end());
        w.s().CurrentModel = LocationOf(w.ModelsFolder() + "/" + folder + "/index.htm");
        w.window->Article().CleanAndStartModel();
        w.s().CurrentProblem =
            LocationOf(w.ModelsFolder() + "/" + folder + "/Problems/" + problems.front() + "/index.htm");
        w.s().SourceState = "MODEL";
        w.window->Article().cmdToggleModelProblem_Click();
        // If the problem had not loaded, the reads recorded below would belong to something else,
        // so the test stops here.
        ASSERT_EQ(w.window->Params().par_ValueOf("Model ID"), id);

        std::vector<Read> reads;
        // The observer is set after the check of the ID above, which reads a parameter itself, and
        // removed right after the click, so the list holds the reads made by Run alone.
        w.window->Params().SetReadObserver(
            [&reads](const std::string& name, ParameterType type) { reads.push_back({name, type}); });
        w.c().cmdRun0.Click();
        w.window->Params().SetReadObserver(nullptr);
        // A message box would mean that the run complained and may have read just part of its
        // parameters. The prompt is fetched only on failure, when a box exists.
        ASSERT_TRUE(w.desktop.boxes.empty()) << folder << ": " << w.desktop.boxes.front().prompt;

        // The Run button reads the model's ID; everything after it is the model's.
        std::size_t start = 0;
        while (start < reads.size() && reads[start] == Read{"Model ID", ParameterType::Text}) ++start;
        EXPECT_GT(start, 0u) << folder;
        // Repeated reads are folded into their first occurrence: x, y, x becomes x, y. The repeat
        // must use the same type as the first read, since a declaration has room for one type.
        std::vector<Read> first;
        for (std::size_t i = start; i < reads.size(); ++i) {
            auto same = std::find_if(first.begin(), first.end(), [&](const Read& r) { return r.name == reads[i].name; });
            if (same == first.end())
                first.push_back(reads[i]);
            else
                EXPECT_EQ(same->type, reads[i].type) << folder << ": " << reads[i].name << " read two ways";
        }
        const std::vector<ParameterDeclaration>* declared = w.window->Models().Reads(id);
        // The pointer is dereferenced below, so a model without declarations has to end the test
        // here.
        ASSERT_NE(declared, nullptr) << id;
        std::vector<Read> declaredReads;
        for (const ParameterDeclaration& d : *declared) declaredReads.push_back({d.name, d.type});
        EXPECT_EQ(first, declaredReads) << folder;
    }
}

// Adding, changing and checking parameters must leave the observer silent, while one typed read
// notifies it once. The value 2 also shows that the second call replaced the "1" of the first.
TEST(DeclaredReads, TheTablesOwnBookkeepingIsNoRead) {
    ParameterTable t;
    int reads = 0;
    t.SetReadObserver([&reads](const std::string&, ParameterType) { ++reads; });
    t.par_Add("a", "1", "");
    t.par_ChangeIfExist_AddIfNot("a", "2", "");
    t.par_CheckAndAdd("b", "3", "");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(t.par_LValueOf("a"), 2);
    EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace vantrel
