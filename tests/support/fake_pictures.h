/*
 * Stands in for the picture output of graphs: instead of rendering, it returns short texts naming
 * the surface, and logs what was copied, captioned or printed. Setting a failure text makes the
 * PNG and PDF calls throw, while copying and printing still succeed.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/app_error.h"
#include "platform/graph_pictures.h"
#include "support/recording_surface.h"

namespace vantrel::test {

// Pictures whose PNG bytes name the surface they were taken from, and a
// clipboard that logs the surfaces copied.
class FakePictures : public GraphPictures {
public:
    std::string picturesFolder = "/home/user/Pictures";
    std::string documentsFolder = "/home/user/Documents";
    std::vector<std::string> copied;
    // Makes PngBytes fail with this description.
    std::string failure;

    static std::string NameOf(Surface& surface) {
        // A surface of another kind has no name to give and is reported as "?".
        auto* recording = dynamic_cast<RecordingSurface*>(&surface);
        return recording ? recording->Name() : "?";
    }
    std::string PngBytes(Surface& surface) override {
        if (!failure.empty()) throw AppError(err::kInvalidArgument, failure);
        return "PNG of " + NameOf(surface);
    }
    void CopyPicture(Surface& surface) override { copied.push_back(NameOf(surface)); }
    std::string CaptionedPngBytes(Surface& surface, const PictureCaption& caption) override {
        // The caption is logged before PngBytes can throw, so a failed call still leaves its
        // caption.
        captions.push_back(caption);
        return PngBytes(surface);
    }
    std::string PdfBytes(Surface& surface, const PictureCaption& caption) override {
        // Here the failure comes first, so a failed PDF logs no caption, unlike a failed PNG.
        if (!failure.empty()) throw AppError(err::kInvalidArgument, failure);
        captions.push_back(caption);
        return "PDF of " + NameOf(surface);
    }
    void PrintPage(Surface& surface, const PictureCaption& caption) override {
        printed.push_back(NameOf(surface));
        captions.push_back(caption);
    }
    void CopyText(const std::string& text) override { copiedText.push_back(text); }
    std::vector<PictureCaption> captions;
    std::vector<std::string> printed;
    std::vector<std::string> copiedText;
    std::string PicturesFolder() override { return picturesFolder; }
    std::string DocumentsFolder() override { return documentsFolder; }
};

}  // namespace vantrel::test
