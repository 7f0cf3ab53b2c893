#include "models/two_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/char_constants.h"
#include "app/numbers.h"
#include "models/model_context.h"
#include "models/model_parameters.h"
#include "params/parameter_table.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/surface.h"
#include "run/run_control.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {
constexpr Color kBodyColor = 0xFF0000;
// Both radii go to the surface as they are; the scale k applies to positions only.
constexpr double kBodyRadius = 15;
constexpr double kCentreRadius = 50;
}  // namespace

// One check of the sum is enough: squares are not negative, so an infinite one cannot be cancelled
// by another, and a NaN runs through the additions.
double SquaredDistance(const BodyMotion& b) {
    return Checked(b.x * b.x + b.y * b.y + b.z * b.z);
}

// The force is split along the axes by the direction (-x/r, -y/r, -z/r), which points at the
// origin. With G, m, MSun and tau 1 and a body at rest at x = 2, r2 is 4, F is 0.25 and ax is
// -0.25; Vx becomes -0.25 and x becomes 1.75. The mass m cancels on paper, yet it must not be
// zero, as each acceleration is divided by it.
void TwoBodiesStep(BodyMotion& b, double G, double m, double MSun, double tau, double r2, double r) {
    const double F = Divide(Checked(Checked(G * m) * MSun), r2);
    const double ax = Divide(Checked(F * Divide(-b.x, r)), m);
    const double ay = Divide(Checked(F * Divide(-b.y, r)), m);
    const double az = Divide(Checked(F * Divide(-b.z, r)), m);
    b.Vx = Checked(b.Vx + Checked(ax * tau));
    b.Vy = Checked(b.Vy + Checked(ay * tau));
    b.Vz = Checked(b.Vz + Checked(az * tau));
    b.x = Checked(b.x + Checked(b.Vx * tau));
    b.y = Checked(b.y + Checked(b.Vy * tau));
    b.z = Checked(b.z + Checked(b.Vz * tau));
    b.t = Checked(b.t + tau);
}

namespace {
// What a student can change after a failed run, in plain words.
std::string FailureAdvice(const AppError& e) {
    // The force grows as 1/r^2: a body that passes the centre closely in one
    // long step is thrown out with a speed no number holds.
    if (e.Number() == err::kOverflow)
        return "the body came so close to the centre that the force grew too large to hold: make tau smaller, "
               "or start the body farther out or faster across the line to the centre.";
    if (e.Number() == err::kDivisionByZero) return "m and Earth_Sun_Distance must not be 0.";
    return {};
}
}  // namespace

void TwoBodiesInSpace_Run(ModelContext& context, Surface& frmInSpace) {
    const ParameterTable& p = context.params;
    try {
        const double G = p.par_DValueOf("G");
        const double Earth_Sun_Distance = p.par_DValueOf("Earth_Sun_Distance");
        const double MSun = p.par_DValueOf("MSun");
        p.par_DValueOf("MEarth");  // not used, but the article must give it
        const double tau = p.par_DValueOf("tau");
        const double m = p.par_DValueOf("m");
        BodyMotion body;
        body.x = p.par_DValueOf("x");
        body.y = p.par_DValueOf("y");
        body.z = p.par_DValueOf("z");
        body.Vx = p.par_DValueOf("Vx");
        body.Vy = p.par_DValueOf("Vy");
        body.Vz = p.par_DValueOf("Vz");
        const double t_max = p.par_DValueOf("t_max");
        const double x_center = p.par_LValueOf("x_center");
        const double y_center = p.par_LValueOf("y_center");
        const double scale_r = p.par_DValueOf("scale_r");
        const double k = Divide(scale_r, Earth_Sun_Distance);

        Surface& frmMain = context.frmMain;
        frmMain.SetFillColor(static_cast<Color>(p.par_LValueOf("sun_color")));
        frmMain.Circle(x_center, y_center, kCentreRadius, static_cast<Color>(p.par_LValueOf("sun_color")));

        // About as many steps as t_max holds of tau, for the pace of the run
        // and the status line: one when the time is up at the start, unknown
        // when it stands still or runs back. A quotient beyond the double
        // range is an infinity, which the run control writes as such.
        double steps = 0;
        if (t_max <= 0)
            steps = 1;
        else if (tau > 0)
            steps = std::max(1.0, std::ceil(t_max / tau));
        context.run.SetTotalSteps(steps);

        if (context.record) {
            RunRecord& record = *context.record;
            RunRecord::Trail trail;
            trail.title = "Body";
            trail.columns = {"t", "x", "y", "z", "Vx", "Vy", "Vz"};
            trail.units = {record.UnitsOf("t_max"), record.UnitsOf("x"),  record.UnitsOf("y"), record.UnitsOf("z"),
                           record.UnitsOf("Vx"),    record.UnitsOf("Vy"), record.UnitsOf("Vz")};
            trail.shownColumns = 4;  // the time and the position
            trail.color = RGB(0, 0, 255);
            record.BeginTrail(std::move(trail));
            if (&frmInSpace == &frmMain) record.PlaceTrail(x_center, y_center, k);
        }
        const std::string timeUnits = UnitsIn(p, "t_max");
        do {
            // The time of the point this step draws, for the status line.
            context.run.SetModelTime(body.t, timeUnits);
            if (context.run.Exit_Suspend_Step_Stop()) return;

            const std::int32_t u = CLng(body.x * k + x_center);
            const std::int32_t v = CLng(body.y * k + y_center);
            frmInSpace.Circle(u, v, kBodyRadius, kBodyColor);
            if (context.record)
                context.record->KeepPoint({body.t, body.x, body.y, body.z, body.Vx, body.Vy, body.Vz});

            const double r2 = SquaredDistance(body);
            const double r = std::pow(r2, 0.5);
            if (!(r > 0)) {
                // The force has no direction at the centre. The run ends here;
                // the window and the program go on.
                context.run.NoteEnding("the body reached the centre, where the force has no direction.");
                context.desktop.MsgBoxWithWords(
                    "!!!! Oops ... Probably, the body crashed into gravitation centr ...",
                    context.run.FailureWords("start the body away from the centre (x, y and z not all 0), or "
                                             "give it a speed across the line to the centre (Vx, Vy)."));
                return;
            }
            context.desktop.DoEvents();

            TwoBodiesStep(body, G, m, MSun, tau, r2, r);
        } while (body.t < t_max);
    } catch (const AppError& e) {
        context.run.NoteFailure(e);
        std::string message = "Unknown event entered ... ";
        message += kCrLf;
        message += std::to_string(e.Number()) + " " + e.Description();
        context.desktop.MsgBoxWithWords(message, context.run.FailureWords(FailureAdvice(e)));
    }
}

}  // namespace vantrel
