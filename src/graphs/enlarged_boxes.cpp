/*
 * Gives bounds-checked access to a growing row of surfaces, of which the first is borrowed and the
 * later ones are copies owned here.
 */
#include "graphs/enlarged_boxes.h"

#include "platform/app_error.h"

namespace vantrel {

Surface& EnlargedBoxes::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
    return *m_boxes[static_cast<std::size_t>(index)];
}

void EnlargedBoxes::Create(int index) {
    // With two boxes only Create(2) passes; 1 and 3 both raise the error.
    if (index != Count())
        throw AppError(err::kInvalidArgument, "Control array element '" + std::to_string(index) +
                                                  "' already exists");
    m_owned.push_back(m_boxes.front()->CreateCopy());
    m_boxes.push_back(m_owned.back().get());
}

}  // namespace vantrel
