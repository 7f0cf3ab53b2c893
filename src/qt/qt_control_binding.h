#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace vantrel::qt {

class EventGuard;

// Each control object gets one observer that copies its state (the tool tip
// too) to the widget whenever it changes; the widget's events reach the
// object's handlers through the guard. `context` names the handler in an
// error report.
// `alsoOnSync` runs after each copy, for what a particular control needs more.

// Buttons stand in the control panel's layouts, which place them.
void BindButton(Button& button, QAbstractButton* widget, const EventGuard& guard, const std::string& context,
                std::function<void()> alsoOnSync = {});
void BindLabel(Label& label, QLabel* widget);
void BindCheckBox(CheckBox& box, QCheckBox* widget, const EventGuard& guard, const std::string& context);
void BindMenuItem(MenuItem& item, QAction* action, const EventGuard& guard, const std::string& context);

// A frame either placed from its twips (the control panel, the slide frame)
// or by a layout.
enum class Placement { FromTwips, ByLayout };
void BindFrame(Frame& frame, QGroupBox* widget, Placement placement);

// A button's access key that a menu-bar title also uses is left to the menu
// bar, as the desktop does; both reach the same command. Otherwise the key
// would be ambiguous and reach neither.
void YieldAccessKeyToMenuBar(QAbstractButton* button);

// Copies Visible and Enabled, and the twips geometry when asked.
void SyncCommon(const Control& control, QWidget* widget, Placement placement);

}  // namespace vantrel::qt
