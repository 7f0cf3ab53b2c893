#pragma once

#include <functional>

class QWidget;

namespace vantrel::qt {

// Runs `then` once, in the turn of the event loop after the window's native
// window was first exposed (its first frame is on the screen by then).
void AfterFirstExpose(QWidget& window, std::function<void()> then);

}  // namespace vantrel::qt
