#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class Surface;

// The lines that go with a picture leaving the program for a worksheet: a
// heading (model, problem, date) and the run's parameters.
struct PictureCaption {
    std::vector<std::string> heading;
    std::vector<std::string> parameters;
    // What the run's numbers can be trusted for: its report, on a printed
    // page below the parameters.
    std::vector<std::string> report;
};

// What the toolkit does with the picture on a drawing surface: the picture
// at the surface's full device resolution as PNG bytes, and a copy of it on
// the clipboard; and the folders where the user keeps pictures and tables.
class GraphPictures {
public:
    virtual ~GraphPictures() = default;

    // Raises an AppError when the surface holds no picture.
    virtual std::string PngBytes(Surface& surface) = 0;
    virtual void CopyPicture(Surface& surface) = 0;

    // The picture with the caption in a strip below it, as PNG bytes.
    virtual std::string CaptionedPngBytes(Surface& surface, const PictureCaption& /*caption*/) {
        return PngBytes(surface);
    }
    // A white page with the caption over the picture, as PDF bytes; raises
    // an AppError when no page can be made.
    virtual std::string PdfBytes(Surface& surface, const PictureCaption& caption) = 0;
    // The same page on a printer the user chooses, after a preview.
    virtual void PrintPage(Surface& surface, const PictureCaption& caption) = 0;
    virtual void CopyText(const std::string& text) = 0;
    // The memory the clipboard takes for a text of `bytes` bytes beyond the
    // caller's own copy, while it holds it and hands it on.
    virtual std::uint64_t ClipboardBytes(std::uint64_t bytes) const { return bytes; }

    // Existing folders, without a trailing separator.
    virtual std::string PicturesFolder() = 0;
    virtual std::string DocumentsFolder() = 0;
};

}  // namespace vantrel
