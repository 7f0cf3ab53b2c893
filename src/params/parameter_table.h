#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel {

// The parameter table: entries 1 to n of (name, value, units), all text,
// in the order they were added. Names match exactly (case-sensitive).
class ParameterTable {
public:
    ParameterTable();
    ~ParameterTable();
    ParameterTable(const ParameterTable&) = delete;
    ParameterTable& operator=(const ParameterTable&) = delete;

    // The value of the last entry of that name; " " when that value is empty;
    // the empty text when no entry has the name.
    std::string par_ValueOf(const std::string& name) const;

    // Typed reads convert on every read; a missing or unconvertible value
    // raises the conversion error with the context text naming the type.
    double par_DValueOf(const std::string& name) const;
    std::int16_t par_IValueOf(const std::string& name) const;
    std::int32_t par_LValueOf(const std::string& name) const;

    // The writers take their texts as copies, so that an entry of the table
    // itself can be passed (copying one entry's name or value to another)
    // although the columns grow or change underneath.
    void par_Set(const std::string& name, std::string value, std::string units);
    void par_Add(std::string name, std::string value, std::string units);
    void par_ChangeIfExist_AddIfNot(std::string name, std::string value, std::string units);
    void par_CheckAndAdd(std::string name, std::string value, std::string units);
    void par_Clear();

    // n, and entry k for k = 1..n.
    int Count() const;
    const std::string& Name(int k) const;
    const std::string& Value(int k) const;
    const std::string& Units(int k) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vantrel
