#pragma once

#include <optional>
#include <string>

namespace vantrel {

// What a model draws beside the main window's own surface.
struct ModelViews {
    bool slide = false;     // the slide of one time node
    bool enlarged = false;  // a quantity on each enlarged tab
};

// The views of the built-in model that `modelId` names exactly; nothing for
// an ID that names none.
std::optional<ModelViews> ViewsOf(const std::string& modelId);

}  // namespace vantrel
