/*
 * Keeps parameters as text in three parallel columns and converts them to numbers only when they
 * are read. Additions and changes keep the columns and the name index in step and then call
 * Changed. Lookups by name go through the index and give the newest entry, while access by
 * position goes straight to the columns.
 */
#include "params/parameter_table.h"

#include <unordered_map>
#include <vector>

#include "app/char_constants.h"
#include "app/error_report.h"
#include "app/numbers.h"

namespace vantrel {

// The three columns keep element 0 unused, as the program has always
// counted entries from 1. An index from name to the entries of that name
// keeps lookups constant-time while the table keeps its order and its
// duplicates.
struct ParameterTable::Impl {
    // Each column starts with one empty element, and all three must grow together, since one index
    // serves them all.
    std::vector<std::string> names{""}, values{""}, units{""};
    // Positions are appended as entries are added, so the last one belongs to the newest entry.
    std::unordered_map<std::string, std::vector<std::size_t>> byName;
};

ParameterTable::ParameterTable() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because destroying the owned Impl needs its full type.
ParameterTable::~ParameterTable() = default;

std::string ParameterTable::par_ValueOf(const std::string& name) const {
    Read(name, ParameterType::Text);
    return Lookup(name);
}

// Tells three cases apart: an absent name gives an empty text, a present but empty value gives one
// blank, and anything else is the value itself. The adding methods below rely on this.
std::string ParameterTable::Lookup(const std::string& name) const {
    auto it = m_impl->byName.find(name);
    if (it == m_impl->byName.end()) return {};
    const std::string& value = m_impl->values[it->second.back()];
    return value.empty() ? std::string(" ") : value;
}

namespace {
std::string ReadContext(const char* type, const std::string& name) {
    std::string context = "exception when reading and converting to type \"";
    context += type;
    context += "\" ";
    context += kCrLf;
    context += name;
    context += " ... ";
    context += kCrLf;
    context += "possibly from user input ... ";
    return context;
}
}  // namespace

double ParameterTable::par_DValueOf(const std::string& name) const {
    // Read and the conversion both stand inside the try, so a failure of either names the
    // parameter.
    try {
        Read(name, ParameterType::Float64);
        return TextToDouble(Lookup(name));
    } catch (const AppError& e) {
        RaiseWithContext(e, ReadContext("Double", name));
    }
}

std::int16_t ParameterTable::par_IValueOf(const std::string& name) const {
    try {
        Read(name, ParameterType::Integer16);
        return CInt(TextToDouble(Lookup(name)));
    } catch (const AppError& e) {
        RaiseWithContext(e, ReadContext("Integer", name));
    }
}

std::int32_t ParameterTable::par_LValueOf(const std::string& name) const {
    try {
        Read(name, ParameterType::Integer32);
        return CLng(TextToDouble(Lookup(name)));
    } catch (const AppError& e) {
        RaiseWithContext(e, ReadContext("Long", name));
    }
}

void ParameterTable::par_Set(const std::string& name, std::string value, std::string units) {
    auto it = m_impl->byName.find(name);
    if (it == m_impl->byName.end()) return;
    // Duplicates are all set alike, not just the newest. An unknown name has already returned
    // without calling Changed.
    for (std::size_t k : it->second) {
        m_impl->values[k] = value;
        m_impl->units[k] = units;
    }
    Changed();
}

void ParameterTable::par_Add(std::string name, std::string value, std::string units) {
    // Taken before the columns grow, so it is the new entry's position: an empty table has size 1,
    // and its first entry gets 1.
    const std::size_t k = m_impl->names.size();
    m_impl->names.push_back(std::move(name));
    m_impl->values.push_back(std::move(value));
    m_impl->units.push_back(std::move(units));
    // The name was moved from above, so it is read back from the column.
    m_impl->byName[m_impl->names.back()].push_back(k);
    Changed();
}

void ParameterTable::par_ChangeIfExist_AddIfNot(std::string name, std::string value, std::string units) {
    if (!Lookup(name).empty())
        par_Set(name, std::move(value), std::move(units));
    else
        par_Add(std::move(name), std::move(value), std::move(units));
}

void ParameterTable::par_CheckAndAdd(std::string name, std::string value, std::string units) {
    const std::string current = Lookup(name);
    if (current.empty())
        par_Add(std::move(name), std::move(value), std::move(units));
    else if (current == " ")
        par_Set(name, std::move(value), std::move(units));
}

// A fresh Impl brings back the unused element 0 as well, which keeps counting from 1 intact.
void ParameterTable::par_Clear() {
    *m_impl = Impl{};
    Changed();
}

int ParameterTable::Count() const {
    return static_cast<int>(m_impl->names.size()) - 1;
}

namespace {
const std::string& At(const std::vector<std::string>& column, int k) {
    // Position 0 passes and gives the unused empty element. Negative positions are caught before
    // the cast, which would turn them into huge ones.
    if (k < 0 || static_cast<std::size_t>(k) >= column.size())
        throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
    return column[static_cast<std::size_t>(k)];
}
}  // namespace

// The reference holds only until the table next changes, since an addition may move the column's
// elements.
const std::string& ParameterTable::Name(int k) const {
    return At(m_impl->names, k);
}
const std::string& ParameterTable::Value(int k) const {
    return At(m_impl->values, k);
}
const std::string& ParameterTable::Units(int k) const {
    return At(m_impl->units, k);
}

}  // namespace vantrel
