#pragma once

#include <string>

namespace vantrel {

class Label;

// How many runs the graphs on the window hold: runs of one problem draw
// over each other until the graphs are cleaned, and the status line says
// so, that a picture of several runs is not read as one.
class PictureRuns {
public:
    explicit PictureRuns(Label& lblPictureRuns);

    // The graphs were cleaned (Clean Graphs, its menu item, the first run).
    void Cleaned();
    // A model starts drawing; `cleaned` when the graphs were cleaned for it.
    void RunDrawn(bool cleaned);
    // The run has ended; one that drew nothing is not counted.
    void RunEnded(bool drew);
    int Count() const { return m_count; }

    // "1 run in the picture", "2 runs in the picture"; empty for none.
    static std::string Words(int runs);

private:
    void Show();

    Label& m_label;
    int m_count = 0;
};

}  // namespace vantrel
