#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "platform/file_system.h"
#include "graphs/run_record.h"
#include "run/run_report.h"
#include "graphs/run_tables.h"

namespace vantrel {
namespace {

double ReadBack(const std::string& text) {
    double v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return v;
}

// Sets the first installed locale that writes a decimal comma, and puts the
// previous one back at the end of the test however it ends.
class CommaLocale {
public:
    CommaLocale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        m_saved = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
                m_name = name;
                return;
            }
        }
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // Empty where no locale with a decimal comma is installed.
    const std::string& name() const { return m_name; }

private:
    std::string m_saved;
    std::string m_name;
};

// Each number as the tables write it: the shortest text that reads back to
// the same double, with a point.
void ExpectNumbersReadBackExactlyWithAPoint() {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {8.85e-12, "8.85e-12"},
        {-1e-12, "-1e-12"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100, "100"},
        {0, "0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvNumber(c.value), c.text);
        EXPECT_EQ(ReadBack(CsvNumber(c.value)), c.value);
    }
}

TEST(RunTables, NumbersReadBackExactlyWithAPoint) { ExpectNumbersReadBackExactlyWithAPoint(); }

TEST(RunTables, NumbersReadBackExactlyWithAPointInADecimalCommaLocale) {
    // A locale with a decimal comma must not change the tables. In the C
    // locale this would prove nothing, so the test does not run there.
    const CommaLocale comma;
    if (comma.name().empty())
        GTEST_SKIP() << "No locale with a decimal comma is installed (scripts/install-deps.sh --test "
                        "generates de_DE.UTF-8).";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << comma.name();
    ExpectNumbersReadBackExactlyWithAPoint();
}

// The report's figures and the sizes in messages, written under a locale
// with a decimal comma: as in the C locale, with a point.
TEST(RunTables, FiguresAndSizesAreWrittenWithAPointInADecimalCommaLocale) {
    const CommaLocale comma;
    if (comma.name().empty())
        GTEST_SKIP() << "No locale with a decimal comma is installed (scripts/install-deps.sh --test "
                        "generates de_DE.UTF-8).";
    struct Case {
        std::string written, expected;
    };
    for (const Case& c : {
             Case{ReportFigure(2.4e-5), "2.4E-05"},
             Case{ReportFigure(0.3), "0.3"},
             Case{ReportFigure(1234.5678, "s"), "1235 s"},
             Case{ReportFigure(6.02214e23), "6.022E+23"},
             Case{files::SizeText(1610612736), "1.5 GiB (1610612736 bytes)"},
             Case{files::SizeText(67108864), "64.0 MiB (67108864 bytes)"},
         })
        EXPECT_EQ(c.written, c.expected);
}

TEST(RunTables, FieldsWithSeparatorsOrQuotesAreQuoted) {
    struct Case {
        std::vector<std::string> fields;
        const char* row;
    };
    const Case cases[] = {
        {{"node", "J (A/m^2)"}, "node,J (A/m^2)\r\n"},
        {{"a, b", "c"}, "\"a, b\",c\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"two\r\nlines", ""}, "\"two\r\nlines\",\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvRow(c.fields), c.row);
}

// A record of one run with units from its parameter table.
struct Recorded {
    Recorded(const std::vector<std::pair<std::string, std::string>>& units) {
        for (const auto& [name, unit] : units) table.par_Add(name, "1", unit);
        record.BeginRun(table, "problem");
    }
    ParameterTable table;
    RunRecord record;
};

TEST(RunTables, GraphColumnsNameTheQuantityItsUnitsAndTheTimeNode) {
    Recorded r({});
    // As the model names its graph numbers: the tables follow that order.
    r.record.NameQuantity(3, {"G", "S/m", "conductivity"});
    r.record.NameQuantity(0, {"J", "A/m^2", "current"});
    r.record.NameQuantity(1, {"Q", "", "charge"});
    r.record.NameQuantity(2, {"E", "V/m", "field"});
    r.record.KeepGraph(3, {1, 2}, 0, 4, 0, 10, 10, 10, 1, "Conductivity G (S/m)");
    r.record.BeginTimeSteps(0.5, "s");
    r.record.KeepGraph(0, {3, 4}, 0, 4, 0, 5, 5, 10, 1, "Current");
    r.record.KeepGraph(1, {5, 6}, 0, 4, 0, 5, 5, 10, 1, "Charge");
    r.record.KeepGraph(9, {7, 8}, 0, 4, 0, 6, 5, 10, 1, "Other");
    std::vector<const RunRecord::Graph*> all;
    for (const RunRecord::Graph& g : r.record.Graphs()) all.push_back(&g);
    EXPECT_EQ(GraphTable(r.record, all),
              "node,G (S/m),J (A/m^2) at time node 5 (t = 2.5 s),Q at time node 5 (t = 2.5 s),"
              "graph 9 at time node 6 (t = 3 s)\r\n"
              "0,1,3,5,7\r\n"
              "1,2,4,6,8\r\n");
    EXPECT_EQ(QuantitiesKept(r.record), (std::vector<std::int16_t>{3, 0, 1, 9}));
}

TEST(RunTables, GraphsOfUnequalLengthLeaveTheirMissingCellsEmpty) {
    Recorded r({});
    r.record.NameQuantity(0, {"J", "", "current"});
    r.record.BeginTimeSteps(0);
    r.record.KeepGraph(0, {1, 2, 3}, 0, 4, 0, 1, 1, 2, 2, "");
    r.record.KeepGraph(0, {4}, 0, 4, 0, 2, 1, 2, 2, "");
    EXPECT_EQ(GraphTable(r.record, GraphsOf(r.record, 0)),
              "node,J at time node 1,J at time node 2\r\n0,1,4\r\n1,2,\r\n2,3,\r\n");
}

TEST(RunTables, SeriesAndTrailTablesHeadTheirColumnsWithTheirUnits) {
    Recorded beats({});
    std::vector<RunRecord::Series> series(3);
    series[0].heading = "harmonic 1 at WG = 20 Hz";
    series[1].heading = "harmonic 2 at WB = 22.5 Hz";
    series[2].heading = "sum";
    series[0].values = {0, 0.5};
    series[1].values = {0, 0.25};
    series[2].values = {0, 0.75, 1};  // the table is as long as the shortest
    for (RunRecord::Series& one : series) one.units = "amplitude";
    series[2].units = "";
    beats.record.KeepSeries(series, "sample");
    EXPECT_EQ(SeriesTable(beats.record),
              "sample,harmonic 1 at WG = 20 Hz (amplitude),harmonic 2 at WB = 22.5 Hz (amplitude),"
              "sum\r\n0,0,0,0\r\n1,0.5,0.25,0.75\r\n");

    Recorded bodies({});
    RunRecord::Trail trail;
    trail.title = "Body";
    trail.columns = {"t", "x", "y", "z", "Vx", "Vy", "Vz"};
    trail.units = {"s", "m", "m", "m", "m/s", "m/s", ""};
    bodies.record.BeginTrail(trail);
    bodies.record.KeepPoint({0, 1.5e11, 0, 0, 0, 29780, 0});
    bodies.record.KeepPoint({86400, 1.4999e11, 2.5e9, 0, -500, 29779.5, 0});
    bodies.record.KeepPoint({1, 2, 3});  // not a point of this trail
    EXPECT_EQ(TrailTable(bodies.record),
              "t (s),x (m),y (m),z (m),Vx (m/s),Vy (m/s),Vz\r\n"
              "0,1.5e+11,0,0,0,29780,0\r\n"
              "86400,1.4999e+11,2.5e+09,0,-500,29779.5,0\r\n");
}

}  // namespace
}  // namespace vantrel
