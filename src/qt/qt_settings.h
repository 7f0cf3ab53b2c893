#pragma once

#include <QSettings>

#include "platform/settings.h"

namespace vantrel::qt {

// The user's choices kept in the user's own settings of the program
// (QSettings, "Vantrel"). Where they lie is QSettings' own choice, which
// tests point at a folder of their own.
class QtSettings : public Settings {
public:
    QtSettings();

    std::string Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override;

private:
    QSettings m_settings;
};

}  // namespace vantrel::qt
