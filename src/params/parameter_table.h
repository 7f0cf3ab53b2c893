#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "params/parameter_type.h"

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

    // Told of every read a model makes (par_ValueOf and the typed reads, each
    // once), and of every change of the table. The table's own bookkeeping
    // is not a read. Tests and the parameters window listen here.
    using ReadObserver = std::function<void(const std::string& name, ParameterType type)>;
    void SetReadObserver(ReadObserver observer) { m_readObserver = std::move(observer); }
    const ReadObserver& GetReadObserver() const { return m_readObserver; }
    void SetChangeObserver(std::function<void()> observer) { m_changeObserver = std::move(observer); }
    // A follower of every change, beside the observer; it lives as long as
    // the table and is added while the window is wired.
    void AddChangeListener(std::function<void()> listener) { m_changeListeners.push_back(std::move(listener)); }

private:
    std::string Lookup(const std::string& name) const;
    void Read(const std::string& name, ParameterType type) const {
        if (m_readObserver) m_readObserver(name, type);
    }
    void Changed() const {
        if (m_changeObserver) m_changeObserver();
        for (const auto& listener : m_changeListeners) listener();
    }

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    ReadObserver m_readObserver;
    std::function<void()> m_changeObserver;
    std::vector<std::function<void()>> m_changeListeners;
};

}  // namespace vantrel
