// The article parser on a large article, with the real Qt event pump, beside
// its floor: the same number of bare yields plus one plain scan of the text.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "qt/qt_desktop.h"

namespace {

using vantrel::ParameterTable;
using vantrel::ParseProblem;
using vantrel::qt::QtDesktop;

// The parser reads one generated article again and again into a table that is emptied between the
// timed parses. How often it yields is counted once, in a separate parse through CountingDesktop,
// and the floor then makes that many yields itself. Article and YieldsOfOneParse both keep their
// result after the first call, and main calls them before the benchmarks start, so neither falls
// into a measured loop.
constexpr int kAssignments = 10000;
constexpr int kPerBlock = 200;

const char* const kProse =
    "<p>The conductor is divided into nodes of equal length. At every time step the charge of "
    "a node changes by the difference of the currents through its two ends, and the current "
    "follows the field that the charges make, slowed down by the resistance of the material. "
    "Try a smaller time step when the graphs begin to oscillate from node to node; it is the "
    "sign of an unstable scheme, not of physics. The units below are SI units throughout, and "
    "every value may be edited in the text view and applied before the next run.</p>\r\n";

// An article of about 1 MB: a heading, then blocks of assignments, one per
// line, each block after some paragraphs of prose.
std::string MakeArticle() {
    std::string a =
        "<html>\r\n<head><title>Large article</title></head>\r\n<body>\r\n"
        "<h1>One dimentional conductivity, fine grid</h1>\r\n";
    int n = 0;
    while (n < kAssignments) {
        for (int p = 0; p < 20; ++p) a += kProse;
        a += "<p><!computer:>\r\n";
        // n runs on across the blocks, 10000 / 200 = 50 of them. The second condition would cut
        // the last block short if the counts did not divide evenly.
        for (int k = 0; k < kPerBlock && n < kAssignments; ++k, ++n) {
            a += "  node_resistance_";
            // The number makes each name unique; with repeated names the table could not be
            // expected to hold kAssignments entries.
            a += std::to_string(n);
            a += " = ";
            // std::to_string writes six decimals, just enough to keep the values apart: n = 1
            // gives 1.000123 and n = 9999 gives 2.229877.
            a += std::to_string(1.0 + n * 0.000123);
            a += ", Ohm per meter;\r\n";
        }
        a += "<!.></p>\r\n";
    }
    a += "</body>\r\n</html>\r\n";
    return a;
}

const std::string& Article() {
    static const std::string article = MakeArticle();
    return article;
}

// Counts the yields of one parse, passing them on to Qt.
class CountingDesktop : public QtDesktop {
public:
    void DoEvents() override {
        ++yields;
        QtDesktop::DoEvents();
    }
    long yields = 0;
};

long YieldsOfOneParse() {
    static const long yields = [] {
        ParameterTable table;
        CountingDesktop desktop;
        ParseProblem(Article(), table, desktop);
        // A parse that did not fill the table would give a wrong yield count, and with it a wrong
        // floor, so the program stops.
        if (table.Count() != kAssignments) std::abort();
        return desktop.yields;
    }();
    return yields;
}

void BM_Parse1MB(benchmark::State& state) {
    const std::string& article = Article();
    ParameterTable table;
    QtDesktop desktop;
    for (auto _ : state) {
        // Clearing is kept out of the measured time. Without it, each parse after the first would
        // meet a table that is already full.
        state.PauseTiming();
        table.par_Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ParseProblem(article, table, desktop));
    }
    // The table still holds the last parse here, because it is cleared before a parse and not
    // after it.
    if (table.Count() != kAssignments) state.SkipWithError("the article did not fill the table");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(article.size()));
    state.counters["yields"] = static_cast<double>(YieldsOfOneParse());
}
BENCHMARK(BM_Parse1MB)->Unit(benchmark::kMillisecond);

void BM_Parse1MB_floor(benchmark::State& state) {
    const std::string& article = Article();
    const long yields = YieldsOfOneParse();
    QtDesktop desktop;
    for (auto _ : state) {
        for (long i = 0; i < yields; ++i) desktop.DoEvents();
        // The compiler must now assume that the text may have changed, so the count below is done
        // afresh in each iteration.
        benchmark::DoNotOptimize(article.data());
        auto semicolons = std::count(article.begin(), article.end(), ';');
        benchmark::DoNotOptimize(semicolons);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(article.size()));
    state.counters["yields"] = static_cast<double>(yields);
}
BENCHMARK(BM_Parse1MB_floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Goes to stderr, apart from the results on stdout. It needs the QApplication above, because
    // the counting parse pumps Qt events.
    std::fprintf(stderr, "article: %zu bytes, %d assignments, %ld yields per parse\n", Article().size(),
                 kAssignments, YieldsOfOneParse());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
