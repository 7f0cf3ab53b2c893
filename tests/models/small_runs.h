#pragma once

#include <charconv>
#include <string>
#include <vector>

#include "models/model_window.h"

namespace vantrel::test {

// A stable conductor of twenty cells over ten steps, its parameters with
// units as an article gives them; the slide shows step 5.
inline const Parameters kSmallConductor = {
    {"Model ID", "ONE DIMENTIONAL CONDUCTIVITY"},
    {"title", "Small conductor"},
    {"x_max", "20, cells"},
    {"t_max", "10, time steps"},
    {"length", "0.2, m"},
    {"time_length", "1e-9, s"},
    {"conductivity", "1e-3, S/m"},
    {"beginning_conductivity", "2e-3, S/m"},
    {"end_conductivity", "5e-4, S/m"},
    {"potential", "1, V"},
    {"distributed_charge", "1e-12, C/m^3"},
    {"first_charge", "5e-12, C/m^3"},
    {"G_min", "0, S/m"},
    {"G_max", "4e-3, S/m"},
    {"G_color", "65280"},
    {"G_title", "Conductivity"},
    {"J_min", "-0.1, A/m^2"},
    {"J_max", "0.1, A/m^2"},
    {"J_color", "255"},
    {"J_title", "Current"},
    {"Q_min", "-1e-11, C/m^3"},
    {"Q_max", "1e-11, C/m^3"},
    {"Q_color", "65535"},
    {"Q_title", "Charge"},
    {"E_min", "-10, V/m"},
    {"E_max", "10, V/m"},
    {"E_color", "16711935"},
    {"E_title", "Field"},
    {"P_min", "0, V"},
    {"P_max", "2, V"},
    {"Potential_color", "16776960"},
    {"Potential_title", "Potential"},
    {"view_at_number", "5, time step"},
};

// A table as its rows of fields; no field of these tables is quoted.
inline std::vector<std::vector<std::string>> CsvCells(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        std::size_t from = start;
        for (;;) {
            std::size_t comma = text.find(',', from);
            if (comma == std::string::npos || comma > end) comma = end;
            fields.push_back(text.substr(from, comma - from));
            if (comma == end) break;
            from = comma + 1;
        }
        rows.push_back(fields);
        start = end + 2;
    }
    return rows;
}

// A number of a table read back as a spreadsheet would: the whole field,
// nothing left over.
inline double CsvValue(const std::string& field) {
    double v = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), v);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size())
        throw std::invalid_argument("not a number: " + field);
    return v;
}

}  // namespace vantrel::test
