#pragma once

namespace vantrel {

struct ModelContext;
class Surface;

// Two harmonics of nearby frequencies and their sum, drawn one below the
// other on frmInSpace. Reports its own failures in a message box.
void Beats_Run(ModelContext& context, Surface& frmInSpace);

}  // namespace vantrel
