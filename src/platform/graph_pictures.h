#pragma once

#include <string>

namespace vantrel {

class Surface;

// What the toolkit does with the picture on a drawing surface: the picture
// at the surface's full device resolution as PNG bytes, and a copy of it on
// the clipboard; and the folders where the user keeps pictures and tables.
class GraphPictures {
public:
    virtual ~GraphPictures() = default;

    // Raises an AppError when the surface holds no picture.
    virtual std::string PngBytes(Surface& surface) = 0;
    virtual void CopyPicture(Surface& surface) = 0;

    // Existing folders, without a trailing separator.
    virtual std::string PicturesFolder() = 0;
    virtual std::string DocumentsFolder() = 0;
};

}  // namespace vantrel
