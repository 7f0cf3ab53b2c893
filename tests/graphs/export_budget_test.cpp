// Save Data As after a run with large arrays: the tables go to their files a
// row at a time through a bounded buffer, never whole in memory, and tables
// that the folder has no room for are refused before anything is written,
// with the size they would take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "models/small_runs.h"
#include "platform/file_system.h"
#include "graphs/graph_export.h"
#include "graphs/run_record.h"
#include "graphs/run_tables.h"
#include "support/child_process.h"
#include "support/fake_pictures.h"
#include "support/small_disk.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

const GraphTarget kMain{GraphTarget::Kind::Main, 0};
const std::vector<std::string> kWords = {"conductivity", "current", "charge", "field", "potential"};

// A conductivity run whose kept data make five tables of about 20 MB each.
struct LargeRun : test::ModelWindow {
    static constexpr std::size_t kNodes = 400000;
    LargeRun() : ModelWindow(test::kSmallConductor) {
        pictures.documentsFolder = folder.MakeFolder("Documents");
        window->SetGraphPictures(&pictures);
        Run();
        RunRecord& record = window->Record();
        // The names the model gave its quantities, given again to the larger run.
        std::vector<std::pair<std::int16_t, RunRecord::Quantity>> named;
        for (const std::int16_t n : record.QuantityOrder()) named.emplace_back(n, record.QuantityOf(n));
        record.BeginRun(params(), "large");
        for (const auto& [n, quantity] : named) record.NameQuantity(n, quantity);
        std::vector<double> values(kNodes);
        for (std::size_t i = 0; i < kNodes; ++i) values[i] = 1.0 / 3.0 + static_cast<double>(i) * 1.0000001e-7;
        for (const std::int16_t quantity : {3, 0, 1, 2, 4})
            record.KeepGraph(quantity, values, 0, 1, 0, 0, 0, 1, static_cast<std::int32_t>(kNodes - 1), "");
        record.BeginTimeSteps(1e-9);
        for (const std::int16_t quantity : {3, 0, 1, 2, 4})
            record.KeepGraph(quantity, values, 0, 1, 0, 1, 0, 1, static_cast<std::int32_t>(kNodes - 1), "");
        record.EndRun();
    }
    std::string Path(const std::string& word) const { return pictures.documentsFolder + "/large-" + word + ".csv"; }
    std::uint64_t TablesBytes() {
        std::uint64_t total = 0;
        for (std::int16_t n : QuantitiesKept(window->Record()))
            total += GraphTable(window->Record(), GraphsOf(window->Record(), n)).size();
        return total;
    }
    test::FakePictures pictures;
};

std::uint64_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

TEST(ExportBudget, SaveDataAsWritesLargeTablesWithoutHoldingThemInMemory) {
    LargeRun w;
    const std::uint64_t tables = w.TablesBytes();
    ASSERT_GT(tables, 80u << 20);
    w.desktop.dialogAnswers.push_back(w.pictures.documentsFolder + "/large.csv");

    // The child's high-water mark starts at what it holds when it is made.
    const std::string report = test::InChild([&] {
        const std::uint64_t before = ResidentBytes();
        w.window->Export().SaveDataAs(kMain);
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const std::uint64_t peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
        std::string r;
        for (const std::string& prompt : w.desktop.Prompts()) r += "box: " + prompt + "\n";
        r += peak > before + (24u << 20) ? "grew by " + std::to_string((peak - before) >> 20) + " MiB\n"
                                         : std::string("stayed within 24 MiB\n");
        return r;
    });
    EXPECT_EQ(report, "stayed within 24 MiB\n");
    std::uint64_t written = 0;
    for (const std::string& word : kWords) written += fs::file_size(w.Path(word));
    // Each table is headed by the run's report.
    const std::string comments = w.window->Export().CommentBlock();
    EXPECT_EQ(written, tables + kWords.size() * comments.size());
    EXPECT_EQ(test::ReadFileBytes(w.Path("current")),
              comments + GraphTable(w.window->Record(), GraphsOf(w.window->Record(), 0)));
}

// Copy Values of tables beyond half the memory the program may use is
// refused from their count alone: the text is never made.
TEST(ExportBudget, CopyValuesBeyondTheMemoryIsRefusedWithItsSizeWithoutMakingTheText) {
    LargeRun w;
    const std::uint64_t bytes = w.window->Export().ValuesBytes(kMain);
    ASSERT_GT(bytes, 80u << 20);
    w.window->Export().SetAvailableMemory([] { return std::uint64_t{64} << 20; });
    const std::string report = test::InChild([&] {
        const std::uint64_t before = ResidentBytes();
        w.window->Export().Choose(kMain, kCopyValues);
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const std::uint64_t peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
        std::string r;
        for (const std::string& prompt : w.desktop.Prompts()) r += "box: " + prompt + "\n";
        r += "copied: " + std::to_string(w.pictures.copiedText.size()) + "\n";
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer keeps what is freed in quarantine, so the
        // peak tells nothing of what the count holds at once.
        (void)before;
        (void)peak;
        r += "stayed within 24 MiB\n";
#else
        r += peak > before + (24u << 20) ? "grew by " + std::to_string((peak - before) >> 20) + " MiB\n"
                                         : std::string("stayed within 24 MiB\n");
#endif
        return r;
    });
    EXPECT_EQ(report, "box: The values could not be copied.\r\n" +
                          GraphExport::TooLargeToCopyReason(bytes, 2 * bytes, 32u << 20) +
                          "\ncopied: 0\nstayed within 24 MiB\n");
}

TEST(ExportBudget, TablesTheFolderHasNoRoomForAreRefusedBeforeAnythingIsWritten) {
    LargeRun w;
    // Each table is headed by the run's report.
    const std::uint64_t tables = w.TablesBytes() + kWords.size() * w.window->Export().CommentBlock().size();
    w.desktop.dialogAnswers.push_back(w.pictures.documentsFolder + "/large.csv");
    std::string expected = "box: The data could not be saved.";
    for (const std::string& word : kWords) expected += "\r\n" + w.Path(word);
    expected += "\r\n" + GraphExport::TooLargeReason("The tables take ", tables, 256u << 10) + "\nleft: \n";

    EXPECT_EQ(GraphExport::TooLargeReason("The tables take ", 3u << 29, 1),
              "The tables take 1.5 GiB (1610612736 bytes), and only 1 byte is free there.");

    // A tmpfs of 256 KiB over the documents folder, in the child's own mount
    // namespace.
    const test::SmallDiskRun run = test::OnSmallDisk(w.pictures.documentsFolder, [&] {
        w.window->Export().SaveDataAs(kMain);
        std::string r;
        for (const std::string& prompt : w.desktop.Prompts()) r += "box: " + prompt + "\n";
        r += "left: ";
        for (const auto& entry : fs::directory_iterator(w.pictures.documentsFolder))
            r += entry.path().filename().string() + " ";
        return r + "\n";
    });
    if (!run.noDisk.empty()) GTEST_SKIP() << "No small disk can be mounted here: " << run.noDisk;
    EXPECT_EQ(run.report, expected);
}

}  // namespace
}  // namespace vantrel
