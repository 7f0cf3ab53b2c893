#pragma once

#include <memory>
#include <vector>

#include "platform/surface.h"

namespace vantrel {

// The indexed family picEnlarged: element 0 exists from the start, later
// elements are created as copies of it and live until the program ends.
class EnlargedBoxes {
public:
    explicit EnlargedBoxes(Surface& element0) : m_boxes{&element0} {}

    int Count() const { return static_cast<int>(m_boxes.size()); }
    // Raises the subscript error for an element that does not exist.
    Surface& operator[](int index) const;
    // Creates element `index` as a copy of element 0; it must be the next one.
    void Create(int index);

private:
    std::vector<Surface*> m_boxes;
    std::vector<std::unique_ptr<Surface>> m_owned;
};

}  // namespace vantrel
