/*
 * Tests what leaves the graph worksheet: the caption and the PDF, the values copied as text, the
 * memory limit on that copy, and the SVG pictures. Each test builds an ExportRun, a window with a
 * fake in place of the picture toolkit, clipboard and printer and with a fixed date, and runs a
 * model before it expects values or curves. File dialogs are answered from a queue that must be
 * filled before the export is called. Results are read from the fake's records, from the files
 * written, or from the texts the export object returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/model_window.h"
#include "models/small_runs.h"
#include "platform/file_system.h"
#include "graphs/graph_export.h"
#include "graphs/run_record.h"
#include "support/fake_pictures.h"

namespace vantrel {
namespace {

using test::FakePictures;
using test::ModelWindow;
using test::ReadFileBytes;

const GraphTarget kMain{GraphTarget::Kind::Main, 0};

struct ExportRun : ModelWindow {
    // The base has already started the window when this body runs, so the fake and the fixed date
    // go in afterwards, before any export asks for them.
    explicit ExportRun(const test::Parameters& parameters) : ModelWindow(parameters) {
        pictures.documentsFolder = folder.MakeFolder("Documents");
        pictures.picturesFolder = folder.MakeFolder("Pictures");
        window->SetGraphPictures(&pictures);
        window->Export().SetToday([] { return std::string("2026-12-21 09:30"); });
    }
    FakePictures pictures;
};

// Blank lines inside the text are kept and a final line end adds none, so a, a blank line and b
// give three lines. A CR would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

TEST(WorksheetExports, TheCaptionNamesTheModelTheProblemTheDateAndTheParametersInTheArticlesOrder) {
    ExportRun w(test::kSmallConductor);
    // Before any run: the shown model, no parameters.
    const PictureCaption before = w.window->Export().Caption();
    EXPECT_EQ(before.heading.back(), "Date: 2026-12-21 09:30");
    EXPECT_TRUE(before.parameters.empty());

    w.Run();
    const PictureCaption c = w.window->Export().Caption();
    EXPECT_EQ(c.heading, (std::vector<std::string>{"Model: ONE DIMENTIONAL CONDUCTIVITY",
                                                   "Problem: Small conductor", "Date: 2026-12-21 09:30"}));
    // Model ID and title stand in the heading, so the list starts with x_max and each index is two
    // less than in kSmallConductor: length, at 4 there, is at 2 here. The comma between value and
    // unit is dropped, and 5e-12 keeps the form the article gave it.
    ASSERT_EQ(c.parameters.size(), test::kSmallConductor.size() - 2);
    EXPECT_EQ(c.parameters.front(), "x_max = 20 cells");
    EXPECT_EQ(c.parameters[2], "length = 0.2 m");
    EXPECT_EQ(c.parameters[9], "first_charge = 5e-12 C/m^3");
    EXPECT_EQ(c.parameters.back(), "view_at_number = 5 time step");

    // The PDF is what the toolkit made of the surface with that caption.
    w.desktop.dialogAnswers.push_back(w.pictures.documentsFolder + "/sheet");
    w.window->Export().ExportPdf(kMain);
    ASSERT_EQ(w.desktop.dialogs.size(), 1u);
    EXPECT_EQ(w.desktop.dialogs[0].filter, "PDF document (*.pdf)");
    EXPECT_EQ(ReadFileBytes(w.pictures.documentsFolder + "/sheet.pdf"), "PDF of frmMain");
    ASSERT_EQ(w.pictures.captions.size(), 1u);
    EXPECT_EQ(w.pictures.captions[0].parameters, c.parameters);
    // A failing toolkit is reported, and nothing is written.
    w.pictures.failure = "No page";
    w.desktop.dialogAnswers.push_back(w.pictures.documentsFolder + "/other.pdf");
    w.window->Export().ExportPdf(kMain);
    ASSERT_EQ(w.desktop.boxes.size(), 1u);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("The PDF could not be saved."), std::string::npos);
    EXPECT_NE(w.desktop.boxes[0].prompt.find("No page"), std::string::npos);
    EXPECT_FALSE(files::IsFile(w.pictures.documentsFolder + "/other.pdf"));

    w.window->Export().Print(kMain);
    EXPECT_EQ(w.pictures.printed, (std::vector<std::string>{"frmMain"}));
}

TEST(WorksheetExports, CopyValuesPutsTheTablesOnTheClipboardWithTabsAndAHeaderNamingQuantityAndUnits) {
    ExportRun w(test::kSmallConductor);
    w.Run();
    w.window->Export().Choose({GraphTarget::Kind::Enlarged, 3}, kCopyValues);
    ASSERT_EQ(w.pictures.copiedText.size(), 1u);
    const std::vector<std::string> lines = Lines(w.pictures.copiedText[0]);
    // A header and the 21 nodes, 0 to 20, that bound twenty cells. The first and last rows carry
    // beginning_conductivity and end_conductivity of the parameters.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "node\tG (S/m)");
    EXPECT_EQ(lines[1], "0\t0.002");
    EXPECT_EQ(lines[21], "20\t5e-04");
    // Before a run there are no values to copy.
    ExportRun fresh(test::kSmallConductor);
    fresh.window->Export().CopyValues(kMain);
    EXPECT_TRUE(fresh.pictures.copiedText.empty());
}

// Copy Values counts its text before it makes it: within half of what the
// program may use now it copies, beyond it refuses with the sizes and copies
// nothing. The fake clipboard takes as much again as the text.
TEST(WorksheetExports, CopyValuesRefusesWithItsSizeATextThatWouldNotFitHalfTheMemoryAndCopiesOneThatFits) {
    ExportRun w(test::kSmallConductor);
    w.Run();
    const std::string text = w.window->Export().ValuesText(kMain);
    const std::uint64_t bytes = text.size();
    // The count made beforehand must equal the real length, or the limits below would be off.
    ASSERT_EQ(w.window->Export().ValuesBytes(kMain), bytes);
    ASSERT_GT(bytes, 1000u);
    // The five tables, one after the other, a blank line between them.
    EXPECT_EQ(text.rfind("node\t", 0), 0u);
    EXPECT_EQ(text.find("\r"), std::string::npos);

    struct Case {
        std::uint64_t available;
        bool copied;
    };
    // The copy needs 2 * bytes and may use half of what is available, in whole numbers. With 1000
    // bytes, 4000 leaves 2000 and is enough, 4001 too, while 3999 leaves 1999 and is refused.
    const Case cases[] = {
        {4 * bytes, true},
        {4 * bytes + 1, true},
        {4 * bytes - 1, false},
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        w.pictures.copiedText.clear();
        w.desktop.boxes.clear();
        w.window->Export().SetAvailableMemory([&c] { return c.available; });
        w.window->Export().Choose(kMain, kCopyValues);
        if (c.copied) {
            EXPECT_TRUE(w.desktop.boxes.empty());
            EXPECT_EQ(w.pictures.copiedText, std::vector<std::string>{text});
        } else {
            EXPECT_TRUE(w.pictures.copiedText.empty());
            EXPECT_EQ(w.desktop.Prompts(),
                      std::vector<std::string>{"The values could not be copied.\r\n" +
                                               GraphExport::TooLargeToCopyReason(bytes, 2 * bytes, c.available / 2)});
        }
    }
    // Sizes are shown in units of 2^30 bytes with one decimal: 1395864371 / 1073741824 = 1.29999,
    // shown as 1.3. The memory needed is passed in, four times the text here and twice in the
    // rounds above.
    EXPECT_EQ(GraphExport::TooLargeToCopyReason(1395864371, 5583457484, 1u << 30),
              "The values take 1.3 GiB (1395864371 bytes) as text, and copying them needs 5.2 GiB (5583457484 "
              "bytes) of memory; the program may take only 1.0 GiB (1073741824 bytes) more now. Save Data As... "
              "writes them to files instead.");
}

// A path's points: one M and an L for each further point.
std::vector<std::size_t> PathPoints(const std::string& svg) {
    std::vector<std::size_t> counts;
    std::size_t at = 0;
    while ((at = svg.find("<path class=\"curve\"", at)) != std::string::npos) {
        // The blank before d keeps another attribute ending in d from matching; 4 is the length of
        // the searched text, so the path starts after the quote. A path of M0 1050 L12 900 counts
        // 2.
        const std::size_t d = svg.find(" d=\"", at) + 4;
        const std::size_t end = svg.find('"', d);
        const std::string path = svg.substr(d, end - d);
        std::size_t n = 0;
        for (char c : path)
            if (c == 'M' || c == 'L') ++n;
        counts.push_back(n);
        at = end;
    }
    return counts;
}

TEST(WorksheetExports, TheSvgOfBeatsHoldsOneCurvePerGraphThroughEverySampleAndTheConductivitysEachGraph) {
    ExportRun beats({{"Model ID", "BEATS"},
                     {"fist_graph_position", "2000"},
                     {"graph_width", "6000"},
                     {"graph_hight", "2000"},
                     {"y_min", "-2"},
                     {"y_max", "2"},
                     {"graph_distance", "2200"},
                     {"graph_color", "65535"},
                     {"horizontal_nodes", "500"},
                     {"WG", "100"},
                     {"WB", "110"},
                     {"beats_number", "2"}});
    beats.Run();
    const std::string svg = beats.window->Export().SvgText(kMain);
    // 500 horizontal nodes give samples 0 to 500, that is 501 points, for each of the three
    // graphs.
    EXPECT_EQ(PathPoints(svg), (std::vector<std::size_t>{501, 501, 501}));
    // The colour number holds red in its low byte: 65535 is &H00FFFF, so red and green are full,
    // which SVG writes as #ffff00.
    EXPECT_NE(svg.find("stroke=\"#ffff00\""), std::string::npos);
    EXPECT_NE(svg.find(">Sum of Harmonics 1 and 2.</text>"), std::string::npos);
    // The first point of the first curve is sample 0 at the left edge, on
    // the baseline 2000 - 2 x 475 = 1050.
    EXPECT_NE(svg.find("d=\"M0 1050 L12 "), std::string::npos) << svg.substr(0, 600);

    beats.desktop.dialogAnswers.push_back(beats.pictures.picturesFolder + "/beats");
    beats.window->Export().Choose(kMain, kSavePictureAsSvg);
    EXPECT_EQ(beats.desktop.dialogs.back().filter, "SVG picture (*.svg)");
    EXPECT_EQ(ReadFileBytes(beats.pictures.picturesFolder + "/beats.svg"), svg);

    // With projector colours, on white in the darker colour.
    beats.window->Export().SetProjectorColours(true);
    const std::string light = beats.window->Export().SvgText(kMain);
    EXPECT_NE(light.find("fill=\"#ffffff\""), std::string::npos);
    EXPECT_EQ(light.find("stroke=\"#ffff00\""), std::string::npos);
    // Projector colours change how the curves are painted, not their points, so the counts stay
    // the same.
    EXPECT_EQ(PathPoints(light), (std::vector<std::size_t>{501, 501, 501}));

    ExportRun conductor(test::kSmallConductor);
    conductor.Run();
    // Tab 1 shows the charge of the ten steps: ten curves of 21 nodes.
    EXPECT_EQ(PathPoints(conductor.window->Export().SvgText({GraphTarget::Kind::Enlarged, 1})),
              std::vector<std::size_t>(10, 21));
}

}  // namespace
}  // namespace vantrel
