/*
 * Ties the program's control objects to Qt widgets in both directions. Each Bind function builds a
 * sync closure that copies the object's state to the widget, installs it as the object's observer
 * and runs it once straight away, so the widget starts out in step. Buttons, check boxes and menu
 * items also get a Qt signal that leads back to the object's Click through the guard. The closures
 * hold the widget by QPointer, so a sync after its destruction does nothing, but they hold the
 * object and the guard by reference, so both must outlive the connections.
 */
#include "qt/qt_control_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include "qt/qt_access_keys.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_units.h"

namespace vantrel::qt {

namespace {
// The colours a label or frame has until the program gives it others.
constexpr Color kDefaultFore = 0x000000;
constexpr Color kDefaultBack = 0xC0C0C0;

void SyncToolTip(const Captioned& control, QWidget* w) {
    const QString tip = DecodeCaption(control.ToolTip());
    if (w->toolTip() != tip) w->setToolTip(tip);
}

void ApplyColours(const Label& label, QWidget* w, bool always) {
    // One colour that differs is enough to apply both: with BackColor changed and ForeColor still
    // 0x000000, the text is set to 0x000000 too instead of following the desktop's palette.
    if (!always && label.ForeColor() == kDefaultFore && label.BackColor() == kDefaultBack) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(label.BackColor()));
    pal.setColor(QPalette::WindowText, ToQColor(label.ForeColor()));
    w->setPalette(pal);
    // A child widget normally lets its parent's background show through; without this the Window
    // colour set above would not be painted.
    w->setAutoFillBackground(true);
}
}  // namespace

void SyncCommon(const Control& control, QWidget* widget, Placement placement) {
    // Under ByLayout the geometry is left alone, as the layout would override whatever was set
    // here.
    if (placement == Placement::FromTwips) {
        QRect r = PixelRect(control);
        if (widget->geometry() != r) widget->setGeometry(r);
    }
    if (widget->isEnabled() != control.Enabled()) widget->setEnabled(control.Enabled());
    // Equal values mean a mismatch here: hidden and Visible both true calls setVisible(true).
    // isHidden is used because isVisible is also false while only a parent is hidden.
    if (widget->isHidden() == control.Visible()) widget->setVisible(control.Visible());
}

void YieldAccessKeyToMenuBar(QAbstractButton* button) {
    auto* window = qobject_cast<QMainWindow*>(button->window());
    // menuWidget is tested first because menuBar() creates an empty menu bar when the window has
    // none.
    if (!window || button->shortcut().isEmpty() || !window->menuWidget()) return;
    for (QAction* title : window->menuBar()->actions()) {
        if (QKeySequence::mnemonic(title->text()) == button->shortcut()) {
            button->setShortcut(QKeySequence());
            return;
        }
    }
}

void BindButton(Button& button, QAbstractButton* widget, const EventGuard& guard, const std::string& context,
                std::function<void()> alsoOnSync) {
    QPointer<QAbstractButton> w(widget);
    auto sync = [&button, w, alsoOnSync] {
        if (!w) return;
        // The object name goes into the choice of access key, so it must be set before binding, as
        // MakeButton does.
        const QString text = WithAccessKey(DecodeCaption(button.Caption()), w->objectName());
        if (w->text() != text) {
            w->setText(text);
            // setText derives the shortcut anew from the caption's '&', so a key given up earlier
            // would come back with each new caption.
            YieldAccessKeyToMenuBar(w);
        }
        SyncToolTip(button, w);
        SyncCommon(button, w, Placement::ByLayout);
        // This also runs during binding itself, so whatever the callback uses must exist by then;
        // the panel creates its grid and Display button first.
        if (alsoOnSync) alsoOnSync();
    };
    button.SetObserver(sync);
    sync();
    QObject::connect(widget, &QAbstractButton::clicked, widget,
                     [&button, &guard, context] { guard.Run(context, [&button] { button.Click(); }); });
}

void BindLabel(Label& label, QLabel* widget) {
    QPointer<QLabel> w(widget);
    auto sync = [&label, w] {
        if (!w) return;
        const QString text = DecodeCaption(label.Caption());
        if (w->text() != text) w->setText(text);
        // A label the program gives no colours of its own (the status line)
        // takes the palette's, dark or high-contrast ones included.
        ApplyColours(label, w, false);
        SyncToolTip(label, w);
        SyncCommon(label, w, Placement::ByLayout);
    };
    label.SetObserver(sync);
    sync();
}

void BindCheckBox(CheckBox& box, QCheckBox* widget, const EventGuard& guard, const std::string& context) {
    QPointer<QCheckBox> w(widget);
    auto sync = [&box, w] {
        if (!w) return;
        const QString text = WithAccessKey(DecodeCaption(box.Caption()), w->objectName());
        if (w->text() != text) w->setText(text);
        // Only the value 1 shows as ticked; any other value shows as unticked.
        const bool checked = box.Value() == 1;
        if (w->isChecked() != checked) w->setChecked(checked);
        SyncToolTip(box, w);
        SyncCommon(box, w, Placement::ByLayout);
    };
    box.SetObserver(sync);
    sync();
    // clicked comes from the user only; the box has toggled already.
    QObject::connect(widget, &QCheckBox::clicked, widget, [&box, &guard, context](bool checked) {
        guard.Run(context, [&box, checked] {
            // The value is stored before Click, so the handler already reads the new state.
            box.SetValue(checked ? 1 : 0);
            box.Click();
        });
    });
}

void BindMenuItem(MenuItem& item, QAction* action, const EventGuard& guard, const std::string& context) {
    QPointer<QAction> a(action);
    auto sync = [&item, a] {
        if (!a) return;
        const QString text = WithAccessKey(DecodeCaption(item.Caption()), a->objectName());
        if (a->text() != text) a->setText(text);
        const QKeySequence key = QKeySequence::fromString(QString::fromStdString(item.Shortcut()));
        if (a->shortcut() != key) a->setShortcut(key);
        if (a->isEnabled() != item.ShownEnabled()) a->setEnabled(item.ShownEnabled());
        if (a->isVisible() != item.Visible()) a->setVisible(item.Visible());
        // Checkable goes before Checked, since an action that is not checkable never reports
        // itself as checked.
        if (a->isCheckable() != item.Checkable()) a->setCheckable(item.Checkable());
        if (a->isChecked() != item.Checked()) a->setChecked(item.Checked());
    };
    item.SetObserver(sync);
    sync();
    // Qt flips a checkable action before it emits triggered. If Click leaves Checked at true, the
    // action is now unticked and no change would notify the observer, so the sync afterwards puts
    // the tick back.
    QObject::connect(action, &QAction::triggered, action, [&item, &guard, context, sync] {
        guard.Run(context, [&item] { item.Click(); });
        // The tick is the program's to set, not the toolkit's toggle.
        sync();
    });
}

void BindFrame(Frame& frame, QGroupBox* widget, Placement placement) {
    QPointer<QGroupBox> w(widget);
    // The placement is captured for every later sync: with FromTwips, a new width set on fraMain
    // by the panel's FitWidth reaches the widget's geometry this way.
    auto sync = [&frame, w, placement] {
        if (!w) return;
        const QString text = DecodeCaption(frame.Caption());
        if (w->title() != text) w->setTitle(text);
        ApplyColours(frame, w, false);
        SyncToolTip(frame, w);
        SyncCommon(frame, w, placement);
    };
    frame.SetObserver(sync);
    sync();
}

}  // namespace vantrel::qt
