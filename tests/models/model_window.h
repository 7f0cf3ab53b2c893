#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "params/parameter_table.h"
#include "support/core_window.h"

namespace vantrel::test {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// A parameter block as an article writes it.
inline std::string Block(const Parameters& parameters) {
    std::string text;
    for (const auto& [name, value] : parameters) text += name + " = " + value + ";\r\n";
    return text;
}

inline Parameters Without(Parameters parameters, const std::string& name) {
    std::erase_if(parameters, [&](const auto& p) { return p.first == name; });
    return parameters;
}

// A number written so that reading it back gives the same double.
inline std::string Exact(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// The core window started on a library of one model article holding
// `parameters` and one problem that adds nothing, ready for Run.
struct ModelWindow : CoreWindow {
    explicit ModelWindow(const Parameters& parameters) {
        AddModel("model", Block(parameters));
        AddProblem("model", "problem", "");
        Start();
        desktop.boxes.clear();
    }
    ParameterTable& params() { return window->Params(); }
    void Set(const std::string& name, const std::string& value) { params().par_Set(name, value, ""); }
    void Run() { c().cmdRun0.Click(); }
    RecordingSurface& Enlarged(int i) { return dynamic_cast<RecordingSurface&>(window->Enlarged()[i]); }
};

}  // namespace vantrel::test
