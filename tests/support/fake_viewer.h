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
        pageEdited = false;
        pageText.reset();
    }
    void SetDesignMode(const std::string& mode) override {
        if (designModeFailure) throw *designModeFailure;
        designModes.push_back(mode);
    }
    bool SaveAs(bool noUserInterface, const std::string& proposedPath) override {
        saves.push_back({noUserInterface, proposedPath});
        return saveAnswer;
    }

    // The page as edited in design mode; a navigation loads it unedited.
    bool pageEdited = false;
    std::optional<std::string> pageText;
    bool PageEdited() const override { return pageEdited; }
    std::optional<std::string> PageText() override { return pageText; }
    // The user edits the page: it now holds `text`.
    void EditPage(const std::string& text) {
        pageText = text;
        const bool first = !pageEdited;
        pageEdited = true;
        if (first && onPageEdited) onPageEdited();
    }

    std::string LastAddress() const { return navigations.empty() ? "" : navigations.back().address; }
    std::string LastDesignMode() const { return designModes.empty() ? "" : designModes.back(); }
};

}  // namespace vantrel::test
