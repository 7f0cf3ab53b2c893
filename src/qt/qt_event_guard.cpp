#include "qt/qt_event_guard.h"

#include <cstdio>
#include <new>

#include <unistd.h>

#include "app/error_report.h"
#include "platform/app_error.h"
#include "platform/desktop.h"

namespace vantrel::qt {

namespace {
[[noreturn]] void EndAtOnce(Desktop& desktop) {
    // EndProgram does not return; should it ever throw, the process still ends.
    try {
        desktop.EndProgram();
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(0);
}
}  // namespace

void EventGuard::Run(const std::string& context, const std::function<void()>& handler) const {
    try {
        try {
            handler();
        } catch (const ProgramEnded&) {
            EndAtOnce(m_desktop);
        } catch (const AppError& e) {
            ShowErrorMessage(m_desktop, e, context);
        } catch (const std::bad_alloc&) {
            ShowErrorMessage(m_desktop, AppError(err::kOutOfMemory, "Out of memory"), context);
        } catch (const std::exception& e) {
            ShowErrorMessage(m_desktop, AppError(err::kInvalidArgument, e.what()), context);
        } catch (...) {
            ShowErrorMessage(m_desktop, AppError(err::kInvalidArgument, "Unexpected failure"), context);
        }
    } catch (const ProgramEnded&) {
        EndAtOnce(m_desktop);
    } catch (...) {
        // Showing the report failed as well; nothing more can be told.
    }
}

}  // namespace vantrel::qt
