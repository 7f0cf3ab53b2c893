#include "qt/qt_settings.h"

namespace vantrel::qt {

QtSettings::QtSettings()
    : m_settings(QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel")) {}

std::string QtSettings::Value(const std::string& key) const {
    return m_settings.value(QString::fromStdString(key)).toString().toStdString();
}

void QtSettings::SetValue(const std::string& key, const std::string& value) {
    m_settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Written at once: the program may end through a path that runs no
    // destructor.
    m_settings.sync();
}

}  // namespace vantrel::qt
