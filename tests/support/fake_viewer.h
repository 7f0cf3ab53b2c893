#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app_error.h"
#include "platform/viewer.h"

namespace vantrel::test {

// A viewer that logs what it was told.
class FakeViewer : public Viewer {
public:
    struct Navigation {
        std::string address;
        int flags;
    };
    struct SaveRequest {
        bool noUserInterface;
        std::string proposedPath;
    };

    std::vector<Navigation> navigations;
    std::vector<std::string> designModes;
    std::vector<SaveRequest> saves;
    bool saveAnswer = true;
    // When set, setting the design mode fails with this error (no document).
    std::optional<AppError> designModeFailure;

    void Navigate(const std::string& address, int flags) override {
        navigations.push_back({address, flags});
    }
    void SetDesignMode(const std::string& mode) override {
        if (designModeFailure) throw *designModeFailure;
        designModes.push_back(mode);
    }
    bool SaveAs(bool noUserInterface, const std::string& proposedPath) override {
        saves.push_back({noUserInterface, proposedPath});
        return saveAnswer;
    }

    std::string LastAddress() const { return navigations.empty() ? "" : navigations.back().address; }
    std::string LastDesignMode() const { return designModes.empty() ? "" : designModes.back(); }
};

}  // namespace vantrel::test
