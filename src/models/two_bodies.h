#pragma once

namespace vantrel {

struct ModelContext;
class Surface;

// The position and velocity of the body and the time.
struct BodyMotion {
    double x = 0, y = 0, z = 0;
    double Vx = 0, Vy = 0, Vz = 0;
    double t = 0;
};

// The distance squared from the centre; a result beyond the double range
// raises the overflow error.
double SquaredDistance(const BodyMotion& body);

// One semi-implicit Euler step under the attraction of the centre of mass
// MSun at the origin: the velocity moves first, and the position moves with
// the new velocity; the time advances by tau. r2 and r are the squared
// distance and the distance before the step, r > 0. Division by zero and
// results beyond the double range raise errors.
void TwoBodiesStep(BodyMotion& body, double G, double m, double MSun, double tau, double r2, double r);

// The two-bodies run: marks the centre on the main window, then draws the
// body's place on frmInSpace at every step as a small blue circle until the
// time reaches "t_max" or Stop is pressed. A failure ends the run with the
// message "Unknown event entered ... "; a body that reaches the centre ends
// it with the message "!!!! Oops ...".
void TwoBodiesInSpace_Run(ModelContext& context, Surface& frmInSpace);

}  // namespace vantrel
