#pragma once

#include <string>

namespace vantrel {

// What the program keeps of the user's choices from one start to the next
// (the pace of runs): texts under keys, in the user's own settings.
class Settings {
public:
    virtual ~Settings() = default;
    // The empty text when nothing is kept under the key.
    virtual std::string Value(const std::string& key) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

}  // namespace vantrel
