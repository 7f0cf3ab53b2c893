#pragma once

#include <functional>
#include <string>

#include "support/core_window.h"

namespace vantrel::test {

// A display whose article vanishes while it runs: at startup, or through the
// Model: or Problem: button (the chooser picks the article that vanishes).
// The library holds beats with the problems "first" and "second" and a
// second model, two bodies.
class FailingDisplay {
public:
    enum class Entry { Startup, ModelButton, ProblemButton };

    // Fills the library of `w`, then makes the window (startup, not loaded
    // yet) or starts it (the buttons).
    FailingDisplay(CoreWindow& w, Entry entry);

    // The article that vanishes.
    const std::string& Article() const { return m_vanishing; }
    void Vanish() const;

    // Runs the display. `atFirstYield` runs once, at the first yield after
    // the display has begun (it may click, and must make the article vanish
    // with Vanish()); `atEveryYield`, when given, at every yield. Returns
    // whether the first ran.
    bool Run(const std::function<void()>& atFirstYield, const std::function<void()>& atEveryYield = {});

private:
    bool Displaying() const;

    CoreWindow& m_w;
    Entry m_entry;
    std::string m_vanishing;
};

}  // namespace vantrel::test
