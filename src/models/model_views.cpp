#include "models/model_views.h"

namespace vantrel {

std::optional<ModelViews> ViewsOf(const std::string& modelId) {
    // The conductivity draws through the graph layout, which feeds the slide
    // and the tabs; the other two draw on the main window alone.
    if (modelId == "ONE DIMENTIONAL CONDUCTIVITY") return ModelViews{true, true};
    if (modelId == "TWO BODIES IN SPACE" || modelId == "BEATS") return ModelViews{false, false};
    return std::nullopt;
}

}  // namespace vantrel
