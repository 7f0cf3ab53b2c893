#include "ui/picture_runs.h"

#include "platform/controls.h"

namespace vantrel {

PictureRuns::PictureRuns(Label& lblPictureRuns) : m_label(lblPictureRuns) {
    Show();
}

void PictureRuns::Cleaned() {
    m_count = 0;
    Show();
}

void PictureRuns::RunDrawn(bool cleaned) {
    m_count = cleaned ? 1 : m_count + 1;
    Show();
}

void PictureRuns::RunEnded(bool drew) {
    if (drew || m_count == 0) return;
    --m_count;
    Show();
}

void PictureRuns::Show() {
    m_label.SetCaption(Words(m_count));
    // Hidden with nothing to tell, so that no empty box stands on the line.
    m_label.SetVisible(m_count > 0);
}

std::string PictureRuns::Words(int runs) {
    if (runs <= 0) return "";
    return std::to_string(runs) + (runs == 1 ? " run in the picture" : " runs in the picture");
}

}  // namespace vantrel
