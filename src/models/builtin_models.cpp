#include "models/builtin_models.h"

#include "models/beats.h"
#include "models/model_context.h"
#include "models/model_registry.h"

namespace vantrel {

void AddBuiltInModels(ModelRegistry& models) {
    models.Add("BEATS", [](ModelContext& context) { Beats_Run(context, context.frmMain); });
}

}  // namespace vantrel
