#pragma once

#include <QString>

namespace vantrel::qt {

// The text a control or menu item shows: its caption, with an access key
// where the caption has none of its own and the control has one here. The
// keys of the control panel avoid those of the menu bar, and no two items of
// one menu share one; a caption that names its own key ("&Run") keeps it.
// The core's captions stay as they are; only what the toolkit shows gains
// the "&".
QString WithAccessKey(const QString& caption, const QString& objectName);

}  // namespace vantrel::qt
