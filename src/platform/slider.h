#pragma once

#include <algorithm>
#include <functional>

#include "platform/controls.h"

namespace vantrel {

// A horizontal slider over whole numbers Min() to Max(). The program sets
// its value without an event; a move by the user (mouse or keys) sets the
// value and then runs onChange.
class Slider : public Control {
public:
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    void SetRange(int min, int max) {
        if (max < min) max = min;
        m_min = min;
        m_max = max;
        m_value = std::clamp(m_value, m_min, m_max);
        Notify();
    }
    void SetValue(int v) { Set(m_value, std::clamp(v, m_min, m_max)); }

    std::function<void()> onChange;
    void UserChange(int v) {
        SetValue(v);
        if (onChange) onChange();
    }

private:
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
};

}  // namespace vantrel
