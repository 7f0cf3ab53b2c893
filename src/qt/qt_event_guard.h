#pragma once

#include <functional>
#include <string>

namespace vantrel {
class Desktop;
}

namespace vantrel::qt {

// Every widget event that calls into the program goes through here, so that
// no exception reaches Qt's event loop: a failure is reported in a message
// box and the window stays usable; an ended program ends the process at once.
class EventGuard {
public:
    explicit EventGuard(Desktop& desktop) : m_desktop(desktop) {}

    // `context` names the handler in the report, such as "in cmdRun_Click".
    void Run(const std::string& context, const std::function<void()>& handler) const;

private:
    Desktop& m_desktop;
};

}  // namespace vantrel::qt
