#pragma once

#include <functional>

class QWidget;

namespace vantrel::qt {

// How long the start waits for the window's first frame. A display shows it
// within milliseconds; some arrangements of screen, scale and window manager
// never expose the window, or exposed it before anyone watched, and the
// start goes on after this as if it had been exposed.
constexpr int kFirstExposeBoundMs = 1000;

// Runs `then` once, in the turn of the event loop after the window's native
// window was first exposed (its first frame is on the screen by then), or
// after `boundMs` without an expose, whichever comes first; the other one
// runs nothing. A window exposed already counts as exposed now.
void AfterFirstExpose(QWidget& window, std::function<void()> then, int boundMs = kFirstExposeBoundMs);

// Processes events other than user input until the window has been exposed
// or `boundMs` have passed; returns whether it is exposed. Returns at once
// for a window that is hidden or exposed already.
bool WaitForFirstExpose(QWidget& window, int boundMs = kFirstExposeBoundMs);

}  // namespace vantrel::qt
