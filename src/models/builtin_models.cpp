/*
 * Ties each model's ID to a function that runs it and to its parameter description, so the
 * registry can start any of them through one ModelContext.
 */
#include "models/builtin_models.h"

#include "models/beats.h"
#include "models/conductivity.h"
#include "models/model_context.h"
#include "models/model_parameters.h"
#include "models/model_registry.h"
#include "models/two_bodies.h"

namespace vantrel {

void AddBuiltInModels(ModelRegistry& models, ConductivityState& conductivity) {
    models.Add(
        "ONE DIMENTIONAL CONDUCTIVITY",
        [&conductivity](ModelContext& context) { OneDimConductivity_Run(context, conductivity); },
        &ConductivityParameters());
    models.Add(
        "TWO BODIES IN SPACE", [](ModelContext& context) { TwoBodiesInSpace_Run(context, context.frmMain); },
        &TwoBodiesParameters());
    models.Add("BEATS", [](ModelContext& context) { Beats_Run(context, context.frmMain); }, &BeatsParameters());
}

}  // namespace vantrel
