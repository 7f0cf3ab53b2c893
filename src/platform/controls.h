#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace vantrel {

// The control objects keep the state the program reads back (captions,
// enabled, visible, geometry in twips). The toolkit binding watches them
// through one observer and forwards the widgets' events to the handlers;
// parts of the core that follow a control listen beside it.
class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { Set(m_visible, v); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v) { Set(m_enabled, v); }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int v) { Set(m_left, v); }
    void SetTop(int v) { Set(m_top, v); }
    void SetWidth(int v) { Set(m_width, v); }
    void SetHeight(int v) { Set(m_height, v); }
    void SetGeometry(int left, int top, int width, int height) {
        m_left = left; m_top = top; m_width = width; m_height = height;
        Notify();
    }

    // Raising above the siblings is an action, not a state; the serial tells
    // the binding (and tests) that it happened.
    void BringToFront() { ++m_frontSerial; Notify(); }
    unsigned long FrontSerial() const { return m_frontSerial; }

    // The binding's slot: binding the control again replaces it.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }
    // A follower in the core (a menu item enabled with its button). It hears
    // every change after the binding and lives as long as the control; it is
    // added while the window is wired, never from inside a notification.
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

protected:
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Notify();
    }
    void Notify() {
        if (m_observer) m_observer();
        for (const auto& listener : m_listeners) listener();
    }

private:
    bool m_visible = true;
    bool m_enabled = true;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    unsigned long m_frontSerial = 0;
    std::function<void()> m_observer;
    std::vector<std::function<void()>> m_listeners;
};

class Captioned : public Control {
public:
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& c) { Set(m_caption, c); }
    // One short sentence on what the control does, shown when the pointer
    // rests on it; empty for none.
    const std::string& ToolTip() const { return m_toolTip; }
    void SetToolTip(const std::string& t) { Set(m_toolTip, t); }

private:
    std::string m_caption;
    std::string m_toolTip;
};

class Button : public Captioned {
public:
    std::function<void()> onClick;
    // A click from the widget, from a menu item or from the program: all the same.
    void Click() { if (onClick) onClick(); }
};

class Label : public Captioned {
public:
    Color ForeColor() const { return m_fore; }
    Color BackColor() const { return m_back; }
    void SetForeColor(Color c) { Set(m_fore, c); }
    void SetBackColor(Color c) { Set(m_back, c); }

private:
    Color m_fore = 0;
    Color m_back = 0xC0C0C0;
};

class Frame : public Label {};

class Form : public Captioned {};

class CheckBox : public Captioned {
public:
    int Value() const { return m_value; }
    void SetValue(int v) { Set(m_value, v); }
    std::function<void()> onClick;
    void Click() { if (onClick) onClick(); }

private:
    int m_value = 0;
};

class MenuItem : public Captioned {
public:
    const std::string& Shortcut() const { return m_shortcut; }
    void SetShortcut(const std::string& s) { Set(m_shortcut, s); }
    // An item that shows a tick (a choice among several, or a setting).
    bool Checkable() const { return m_checkable; }
    void SetCheckable(bool v) { Set(m_checkable, v); }
    bool Checked() const { return m_checked; }
    void SetChecked(bool v) { Set(m_checked, v); }
    std::function<void()> onClick;
    void Click() { if (onClick) onClick(); }
    // An item that reaches a button only while that button is enabled is
    // shown enabled while both it and the button are; its own state stays
    // what the program set.
    void ShowEnabledWith(Control& gate) {
        m_gate = &gate;
        gate.AddListener([this] { Notify(); });
        Notify();
    }
    bool ShownEnabled() const { return Enabled() && (!m_gate || m_gate->Enabled()); }

private:
    std::string m_shortcut;
    bool m_checkable = false;
    bool m_checked = false;
    const Control* m_gate = nullptr;
};

// Multi-line text box. The text is the article's bytes; the binding decodes
// them for display and hands edits back in the same encoding and line ends.
class TextPane : public Control {
public:
    const std::string& Text() const { return m_text; }
    // Every set fires Change, whether the user typed or the program set it.
    void SetText(const std::string& t) {
        m_widened = false;
        m_text = t;
        Notify();
        if (onChange) onChange();
    }
    bool Locked() const { return m_locked; }
    void SetLocked(bool v) { Set(m_locked, v); }
    // Set by the pane when the user typed a character that the text's own
    // 8-bit encoding cannot hold: the text is then UTF-8 as a whole. Every
    // text the program sets is taken in its own encoding again.
    bool WidenedToUtf8() const { return m_widened; }
    void SetUserText(const std::string& t, bool widenedToUtf8) {
        m_widened = widenedToUtf8;
        m_text = t;
        Notify();
        if (onChange) onChange();
    }
    std::function<void()> onChange;

private:
    std::string m_text;
    bool m_locked = true;
    bool m_widened = false;
};

// The tab strip of the enlarged graphs.
class TabStrip : public Control {
public:
    TabStrip() : m_captions{"Tab 0"} {}

    int Tabs() const { return static_cast<int>(m_captions.size()); }
    void SetTabs(int n) {
        if (n < 1) n = 1;
        while (static_cast<int>(m_captions.size()) < n)
            m_captions.push_back("Tab " + std::to_string(m_captions.size()));
        m_captions.resize(static_cast<std::size_t>(n));
        if (m_tab >= n) m_tab = n - 1;
        Notify();
    }
    int TabsPerRow() const { return m_tabsPerRow; }
    void SetTabsPerRow(int n) { Set(m_tabsPerRow, n); }
    int Tab() const { return m_tab; }
    void SetTab(int i) { Set(m_tab, i); }
    const std::string& TabCaption(int i) const { return m_captions.at(static_cast<std::size_t>(i)); }
    void SetTabCaption(int i, const std::string& c) {
        std::string& slot = m_captions.at(static_cast<std::size_t>(i));
        Set(slot, c);
    }

    // The user chose tab i: the strip changes, then Click gets the previous tab.
    void UserSelect(int i) {
        if (i < 0 || i >= Tabs()) return;
        int previous = m_tab;
        SetTab(i);
        if (onClick) onClick(previous);
    }
    std::function<void(int previousTab)> onClick;

private:
    std::vector<std::string> m_captions;
    int m_tabsPerRow = 3;
    int m_tab = 0;
};

// The common file dialog's settings: preset before showing, read after.
struct CommonDialog {
    std::string FileName;
    bool CancelError = false;
    // "PNG image (*.png)": the files the dialog lists; empty for all.
    std::string Filter;
};

}  // namespace vantrel
