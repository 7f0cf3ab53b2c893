// The run report's figures on runs whose results are known: a circular and
// an elliptic orbit, the shipped conductivity and Beats problems.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "library/paths.h"
#include "support/location_of.h"
#include "models/small_runs.h"
#include "run/run_report.h"
#include "support/core_window.h"
#include "ui/article_pane.h"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

// Keyed by label, so the order of the figures is lost and the later of two figures with the same
// label wins. The tests read it with at(), which throws on a label the report does not have and so
// fails the test.
std::map<std::string, std::string> Figures(const RunReport& report) {
    std::map<std::string, std::string> out;
    for (const RunReport::Figure& f : report.figures) out[f.label] = f.value;
    return out;
}

// std::stod reads the number at the front and ignores the rest, so a value with its unit, as
// "1.496E+11 m", gives 1.496e11. A value that begins with words, as "none: the path is open",
// throws.
double Number(const std::string& text) { return std::stod(text); }

// Looks in one line at a time: a phrase that runs over from one line into the next is not found.
bool Says(const RunReport& report, const std::string& part) {
    for (const std::string& line : report.Lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The same values as the "G" and "MSun" texts in Orbit. The expected speeds and periods are worked
// out from these, so a change must be made in both places.
constexpr double kG = 6.674e-11, kMSun = 1.989e30;

// The body starts on the x axis and moves straight across it, so a speed of sqrt(G MSun / x) gives
// a circle and sqrt(2) times that or more an open path. The time step tau is 86400 s for every
// caller.
test::Parameters Orbit(double x, double vy, double tMax) {
    return {{"Model ID", "TWO BODIES IN SPACE"},
            {"G", "6.674e-11, N m^2/kg^2"},
            {"Earth_Sun_Distance", "1.496e11, m"},
            {"MSun", "1.989e30, kg"},
            {"MEarth", "5.972e24, kg"},
            {"tau", "86400, s"},
            {"m", "5.972e24, kg"},
            {"x", test::Exact(x) + ", m"},
            {"y", "0, m"},
            {"z", "0, m"},
            {"Vx", "0, m/s"},
            {"Vy", test::Exact(vy) + ", m/s"},
            {"Vz", "0, m/s"},
            {"t_max", test::Exact(tMax) + ", s"},
            {"x_center", "6500, twips"},
            {"y_center", "3200, twips"},
            {"scale_r", "2500, twips"},
            {"sun_color", "65535"}};
}

TEST(RunReport, ACircularOrbitKeepsItsEnergyAndHasNoEccentricity) {
    const double r = 1.082e11;
    // About 35000 m/s, which makes the period about 1.94e7 s, or some 225 steps of a day.
    const double v = std::sqrt(kG * kMSun / r);
    const double period = 2 * M_PI * std::sqrt(r * r * r / (kG * kMSun));
    // One turn and a day, with the shipped step of a day: the step's error
    // in the energy rises and falls over each turn and is back where it began.
    test::ModelWindow w(Orbit(r, v, period + 86400));
    w.Run();
    const RunReport& report = w.window->LastRunReport();
    ASSERT_EQ(report.model, "Two Bodies In Space");
    auto f = Figures(report);
    // The bound can be this tight only because the run ends about one whole turn after its start.
    // The largest change during the run, checked below, gets a bound a thousand times wider.
    EXPECT_LT(Number(f.at("Relative drift of the energy")), 1e-6);
    EXPECT_LT(Number(f.at("Relative drift of the angular momentum")), 1e-6);
    // Worked out from the start values alone, so the error of the steps does not enter and only
    // rounding is left.
    EXPECT_LT(Number(f.at("Eccentricity of the orbit from the start values")), 1e-9);
    EXPECT_NEAR(Number(f.at("Period from the start values (Kepler)")), period, period * 1e-3);
    EXPECT_EQ(f.at("Period from the start values (Kepler)").substr(f.at("Period from the start values (Kepler)").size() - 2), " s");
    // One per cent is a little over two steps of a day here.
    EXPECT_NEAR(Number(f.at("Period the run took")), period, period * 0.01);
    // The step of a day makes the path a little eccentric.
    EXPECT_NEAR(Number(f.at("Smallest distance to the centre")), r, r * 0.02);
    EXPECT_LT(Number(f.at("Largest change of the energy during the run")), 1e-3);
    EXPECT_TRUE(Says(report, "short enough for this path"));
}

TEST(RunReport, AnOpenPathHasNoPeriodAndAShortRunNoClosedOrbit) {
    const double r = 1.496e11;
    const double escape = std::sqrt(2 * kG * kMSun / r);
    {
        // At 1.2 times the escape speed the energy is positive, so the path is open and Kepler's
        // law gives no period.
        test::ModelWindow w(Orbit(r, 1.2 * escape, 1e7));
        w.Run();
        auto f = Figures(w.window->LastRunReport());
        EXPECT_EQ(f.at("Period from the start values (Kepler)"), "none: the path is open");
        // rfind with position 0 matches at the very start only. The angle that follows is left
        // open and printed on failure.
        EXPECT_EQ(f.at("Period the run took").rfind("none: the body turned ", 0), 0u) << f.at("Period the run took");
    }
    {
        // A quarter of a circular orbit.
        const double v = std::sqrt(kG * kMSun / r);
        const double period = 2 * M_PI * std::sqrt(r * r * r / (kG * kMSun));
        test::ModelWindow w(Orbit(r, v, period / 4));
        w.Run();
        auto f = Figures(w.window->LastRunReport());
        const std::string took = f.at("Period the run took");
        ASSERT_EQ(took.rfind("none: the body turned ", 0), 0u) << took;
        // The prefix checked above is 22 characters long, so the number starts there. A step of a
        // day turns the body by about one degree, which makes the tolerance about three steps.
        EXPECT_NEAR(Number(took.substr(22)), 90, 3) << took;
        EXPECT_EQ(took.substr(took.size() - 26), " degrees around the centre") << took;
    }
}

// A body at the end of the double range: its first step leaves the range
// and ends the run, and the report on its start is worked out without
// leaving the range where the true figure lies within it, and says so in
// words where it does not.
TEST(RunReport, FiguresAtTheEndsOfTheDoubleRangeAreWorkedOutWithinItOrSaidToLieBeyond) {
    struct Case {
        double x, vy;
        const char* scale;  // the Earth_Sun_Distance drawn as 2500 twips
        // Only the labels listed are compared, as exact text; other figures of the report are not
        // looked at.
        std::map<std::string, std::string> figures;
    };
    // First case: r^3 would be 1e600, but with no speed a = r / 2 = 5e199, and 2 pi a sqrt(a / mu)
    // with mu = 1.327e20 is 1.928e290. Second case: half the square of the speed is 5e399, beyond
    // a double, while the angular momentum, 1.496e11 x 1e200, still fits.
    const Case cases[] = {
        // r^3 leaves the range, a sqrt(a / mu) does not.
        {1e200,
         0,
         "1e200",
         {{"Smallest distance to the centre", "1E+200 m"},
          {"Energy per unit mass at the start", "-1.327E-180"},
          {"Period from the start values (Kepler)", "1.928E+290 s"}}},
        {1.496e11,
         1e200,
         "1.496e11",
         {{"Smallest distance to the centre", "1.496E+11 m"},
          {"Energy per unit mass at the start", "more than 1.798E+308"},
          {"Angular momentum per unit mass at the start", "1.496E+211"},
          {"Relative drift of the energy", "not computable within the range of a double"},
          {"Period from the start values (Kepler)", "none: the path is open"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        test::ModelWindow w(Orbit(c.x, c.vy, 1e7));
        // Drawing the start distance itself as 2500 twips keeps the start point on an ordinary
        // screen scale even at 1e200 m.
        w.Set("Earth_Sun_Distance", c.scale);
        w.Run();
        ASSERT_EQ(w.desktop.boxes.size(), 1u);
        EXPECT_EQ(w.desktop.boxes[0].prompt, "Unknown event entered ... \r\n6 Overflow");
        const auto f = Figures(w.window->LastRunReport());
        for (const auto& [label, value] : c.figures) {
            // Checked before at() so that a missing label prints the whole report instead of
            // ending in a bare exception.
            ASSERT_EQ(f.count(label), 1u) << label << "\n" << w.window->LastRunReport().Text("\n");
            EXPECT_EQ(f.at(label), value) << label;
        }
    }
}

TEST(RunReport, IsEmptyBeforeTheFirstRunAndNamesWhatItMisses) {
    test::ModelWindow w(test::kSmallConductor);
    EXPECT_TRUE(w.window->LastRunReport().Empty());
    EXPECT_TRUE(w.window->LastRunReport().Lines().empty());
    w.Run();
    EXPECT_EQ(w.window->LastRunReport().model, "One Dimentional Conductivity");
    EXPECT_EQ(Figures(w.window->LastRunReport()).at("Verdict"), "stable");
}

using test::LocationOf;

// The core window on a copy of the shipped library, one problem shown and run.
struct ShippedRun : test::CoreWindow {
    // The order matters: the library is copied before the window starts, the model is opened
    // before its problem, and the problem's location and the "MODEL" state are set before the
    // toggle that shows the problem. The run is over when the constructor returns, so the tests
    // read the report at once.
    ShippedRun(const std::string& model, const std::string& problem) {
        fs::copy(fs::path(VANTREL_LIBRARY_DIR), folder.Path(), fs::copy_options::recursive);
        Start();
        s().CurrentModel = LocationOf(ModelsFolder() + "/" + model + "/index.htm");
        window->Article().CleanAndStartModel();
        s().CurrentProblem = LocationOf(ModelsFolder() + "/" + model + "/Problems/" + problem + "/index.htm");
        s().SourceState = "MODEL";
        window->Article().cmdToggleModelProblem_Click();
        c().cmdRun0.Click();
    }
    const RunReport& Report() const { return window->LastRunReport(); }
};

TEST(RunReport, TheShippedEllipticOrbitClosesWithinOnePerCentOfKeplersPeriod) {
    ShippedRun run("two_bodies_in_space", "elliptic_orbit");
    auto f = Figures(run.Report());
    const double kepler = Number(f.at("Period from the start values (Kepler)"));
    const double took = Number(f.at("Period the run took"));
    // Both periods come from the same report: one from the start values, the other from the path
    // as computed.
    EXPECT_NEAR(took, kepler, kepler * 0.01);
    EXPECT_NEAR(Number(f.at("Eccentricity of the orbit from the start values")), 0.36, 0.005);
    EXPECT_TRUE(Says(run.Report(), "within 1 % of the period Kepler's law gives"));
}

TEST(RunReport, OnlyTheUnstableConductivityProblemIsReportedUnstable) {
    const std::map<std::string, std::string> verdicts = {
        {"low_conductivity_barrier", "stable"},
        {"raised_potential", "stable"},
        {"relaxation_of_a_charge", "stable"},
        {"unstable_time_step", "unstable: expect growing oscillations"},
    };
    for (const auto& [problem, verdict] : verdicts) {
        SCOPED_TRACE(problem);
        ShippedRun run("one_dimentional_conductivity", problem);
        auto f = Figures(run.Report());
        EXPECT_EQ(f.at("Verdict"), verdict);
        EXPECT_EQ(f.at("Limit of the explicit step"), "2");
        // The branch follows the expected verdict, not the reported one, which was compared above.
        if (verdict == "stable") {
            EXPECT_LT(Number(f.at("Stability number G dt / eps0")), 2);
            EXPECT_EQ(f.at("Left the range of a double"), "no value did");
        } else {
            // 8.85e-13 S/m doubled in the middle, 500 s a step: 2 x 8.85e-13 x 500 / 8.85e-12.
            EXPECT_EQ(f.at("Stability number G dt / eps0"), "100");
            const std::string status = run.c().lblRunStatus.Caption();
            // "Ended at step 158 (t = 79000 s): ..."
            const std::size_t at = std::string("Ended at step ").size();
            // Cuts the digits between "Ended at step " and the next space or colon, so the step is
            // read whether or not a time in brackets follows. The report must name the same step
            // as the status line.
            const std::string step = status.substr(at, status.find_first_of(" :", at) - at);
            EXPECT_EQ(f.at("Left the range of a double"), "at step " + step) << status;
        }
    }
}

TEST(RunReport, TotalChargeOfARelaxingChargeIsTheSumOverTheInnerNodes) {
    ShippedRun run("one_dimentional_conductivity", "relaxation_of_a_charge");
    auto f = Figures(run.Report());
    // 1e-6 C/m^3 in each of the 99 inner cells of 0.001 m.
    EXPECT_EQ(f.at("Total charge at the start"), "9.9E-08 C/m^2");
    // The label carries the number of the last time node, so a run of another length fails here by
    // a missing label.
    EXPECT_LT(Number(f.at("Total charge at the end (time node 100)")), 9.9e-8);
}

TEST(RunReport, OnlyTooFewSamplesIsReportedAsShowingFalseBeats) {
    const std::map<std::string, std::string> verdicts = {
        {"near_unison", "enough"},
        {"octave_apart", "enough"},
        {"ten_percent_detuning", "enough"},
        {"three_envelope_periods", "enough"},
        {"too_few_samples", "too few: the picture shows false beats"},
    };
    for (const auto& [problem, verdict] : verdicts) {
        SCOPED_TRACE(problem);
        ShippedRun run("beats", problem);
        auto f = Figures(run.Report());
        EXPECT_EQ(f.at("Verdict"), verdict);
        EXPECT_EQ(f.at("Nyquist limit"), "2 samples per period");
    }
    ShippedRun detuned("beats", "ten_percent_detuning");
    auto f = Figures(detuned.Report());
    // 8000 samples, two envelope periods: the loudness swells every 2000.
    EXPECT_EQ(f.at("Beat period the parameters predict"), "2000 samples");
    // Measured from the samples, so it may miss the predicted 2000 by one per cent.
    EXPECT_NEAR(Number(f.at("Beat period in the run's samples")), 2000, 20);
    // 8000 samples at 181.8 a period hold 44 periods, which at 22 Hz is a run of two seconds.
    EXPECT_EQ(f.at("Samples per period of the faster harmonic (22 Hz)"), "181.8");
}

}  // namespace
}  // namespace vantrel
