#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "params/parameter_table.h"

namespace vantrel::test {

// One entry of the parameter table, for comparing whole tables in tests.
struct Entry {
    std::string name, value, units;
    bool operator==(const Entry&) const = default;
};

inline void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{\"" << e.name << "\", \"" << e.value << "\", \"" << e.units << "\"}";
}

// Entries 1 to n, in table order.
inline std::vector<Entry> Entries(const ParameterTable& table) {
    std::vector<Entry> entries;
    for (int k = 1; k <= table.Count(); ++k)
        entries.push_back({table.Name(k), table.Value(k), table.Units(k)});
    return entries;
}

}  // namespace vantrel::test
