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
    // When set, the bytes its page was made of: SaveAs then writes its page
    // through the writer it is given and logs the targets asked and written.
    std::optional<std::string> pageRead;
    std::vector<std::string> checked;
    std::vector<std::string> written;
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
    using Viewer::SaveAs;
    bool SaveAs(bool noUserInterface, const std::string& proposedPath, const PageWriter& write) override {
        saves.push_back({noUserInterface, proposedPath});
        // Like the real viewer: writing over the article it shows goes
        // through the program's writer, with the bytes its page was made of.
        if (saveAnswer && write && pageRead) {
            checked.push_back(proposedPath);
            if (!write(proposedPath, &*pageRead, pageText.value_or(*pageRead))) return false;
            written.push_back(proposedPath);
        }
        return saveAnswer;
    }
    // The path of the last "file://" address it was told to show.
    std::string ShownArticle() const override {
        const std::string address = LastAddress();
        return address.rfind("file://", 0) == 0 ? address.substr(7) : "";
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
