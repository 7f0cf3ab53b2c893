#include "models/builtin_models.h"

#include "models/beats.h"
#include "models/beats_report.h"
#include "models/conductivity.h"
#include "models/conductivity_report.h"
#include "models/model_context.h"
#include "models/model_parameters.h"
#include "models/model_registry.h"
#include "models/two_bodies.h"
#include "models/two_bodies_report.h"

namespace vantrel {

void AddBuiltInModels(ModelRegistry& models, ConductivityState& conductivity) {
    // The conductivity draws through the graph layout, which feeds the slide
    // and the tabs; the other two draw on the main window alone.
    models.Add({"ONE DIMENTIONAL CONDUCTIVITY",
                [&conductivity](ModelContext& context) { OneDimConductivity_Run(context, conductivity); },
                &ConductivityParameters(), ModelViews{true, true}, ConductivityReport});
    models.Add({"TWO BODIES IN SPACE",
                [](ModelContext& context) { TwoBodiesInSpace_Run(context, context.frmMain); },
                &TwoBodiesParameters(), ModelViews{false, false}, TwoBodiesReport});
    models.Add({"BEATS", [](ModelContext& context) { Beats_Run(context, context.frmMain); }, &BeatsParameters(),
                ModelViews{false, false}, BeatsReport});
}

}  // namespace vantrel
