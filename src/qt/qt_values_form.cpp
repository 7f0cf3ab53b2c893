/*
 * Shows one row of widgets per parameter and carries typed values back to the core form. Refresh
 * pulls a view from m_form and makes the rows again only when the list of names differs; otherwise
 * it updates the widgets in place. Changes in the core arrive through Changed, which posts a
 * Refresh to the event loop, while a finished field goes through Commit to m_form.Edit and then
 * straight to Refresh. Commit records refused texts in m_refused, and Refresh shows them in place
 * of the core's value.
 */
#include "qt/qt_values_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "qt/qt_control_binding.h"
#include "qt/qt_desktop.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "ui/values_form.h"

namespace vantrel::qt {

namespace {

QString Name(const std::string& bytes) { return DecodeCaption(bytes); }
std::string Bytes(const QString& s) { return s.toUtf8().toStdString(); }

// A field whose value will not do stands out, as the rows of Parameters in
// Use do; its words are dark red on the form's face.
void Mark(QLineEdit* field, QLabel* reads, bool marked) {
    // Both palettes and the font start from the parent's, not from the widget's own, so a call
    // with marked false removes an earlier mark completely.
    QPalette p = field->parentWidget()->palette();
    if (marked) p.setColor(QPalette::Base, QColor(255, 230, 200));
    if (marked) p.setColor(QPalette::Text, Qt::black);
    field->setPalette(p);
    QPalette r = reads->parentWidget()->palette();
    if (marked) r.setColor(QPalette::WindowText, QColor(160, 0, 0));
    reads->setPalette(r);
    QFont f = reads->parentWidget()->font();
    f.setBold(marked);
    reads->setFont(f);
}

}  // namespace

QtValuesForm::QtValuesForm(ValuesForm& form, Frame& frame, MenuItem& toggle, QWidget* parent,
                           const EventGuard& guard)
    : m_form(form), m_guard(guard) {
    m_box = new QGroupBox(parent);
    m_box->setObjectName(QStringLiteral("fraValues"));
    // Over the black drawing surface the frame paints its own face.
    m_box->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(6, 4, 6, 4);
    m_note = new QLabel(m_box);
    m_note->setObjectName(QStringLiteral("lblValuesNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    layout->addWidget(m_note);
    auto* scroll = new QScrollArea(m_box);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("scrValues"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsWidget = new QWidget(scroll);
    m_rowsWidget->setObjectName(QStringLiteral("valuesRows"));
    m_grid = new QGridLayout(m_rowsWidget);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(2);
    m_grid->setColumnStretch(1, 1);
    scroll->setWidget(m_rowsWidget);
    layout->addWidget(scroll, 1);
    BindFrame(frame, m_box, Placement::FromTwips);
    // A field that takes the keyboard (Tab, Alt+K) may lie below the part
    // of the pane a small screen shows: it is brought into view.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ShowField(now); });

    // The toggle's listener is not removed in the destructor, so it holds a QPointer and does
    // nothing once this object is gone.
    QPointer<QtValuesForm> self(this);
    m_form.SetChangedListener([self] {
        if (self) self->Changed();
    });
    // Shown from the menu or its key, the form takes the keyboard.
    toggle.AddListener([self, &toggle, was = toggle.Checked()]() mutable {
        // Only a change from unchecked to checked moves the keyboard; a notice that finds the item
        // checked as before leaves the focus where it is.
        const bool now = toggle.Checked();
        if (self && now && !was)
            QTimer::singleShot(0, self, [self] {
                // Run from the event loop because FocusFirst gives up while the box is hidden, and
                // the box may not be shown yet when the listener is called.
                if (self) self->FocusFirst();
            });
        was = now;
    });
    Refresh();
}

QtValuesForm::~QtValuesForm() { m_form.SetChangedListener({}); }

// Finds a row by exact name, the first one if names repeat. The pointer is good only until the
// next Rebuild, which discards every field.
QLineEdit* QtValuesForm::Field(const std::string& name) const {
    for (const Row& r : m_rows)
        if (r.name == name) return r.field;
    return nullptr;
}

QLabel* QtValuesForm::Reads(const std::string& name) const {
    for (const Row& r : m_rows)
        if (r.name == name) return r.reads;
    return nullptr;
}

void QtValuesForm::ShowField(QWidget* focused) {
    if (!m_scroll || !focused) return;
    for (const Row& r : m_rows)
        if (r.field == focused) {
            // ensureWidgetVisible keeps only a line edit's cursor in view,
            // which leaves a field cut at the edge; the whole field and the
            // words under it are wanted.
            m_scroll->ensureWidgetVisible(r.field);
            // Field and words are both children of the rows widget, so their rectangles share the
            // coordinates that ensureVisible expects.
            QRect whole = r.field->geometry();
            if (r.reads->isVisible()) whole = whole.united(r.reads->geometry());
            const QPoint centre = whole.center();
            // The margins are half the rectangle plus 4 pixels around its centre: 200 by 40 gives
            // margins of 104 and 24, so the whole rectangle is asked for and not just its middle.
            m_scroll->ensureVisible(centre.x(), centre.y(), whole.width() / 2 + 4, whole.height() / 2 + 4);
            return;
        }
}

void QtValuesForm::FocusFirst() {
    if (!m_box || !m_box->isVisible()) return;
    for (const Row& r : m_rows)
        if (r.field->isEnabled()) {
            r.field->setFocus(Qt::ShortcutFocusReason);
            r.field->selectAll();
            return;
        }
}

void QtValuesForm::Changed() {
    // Many changes in one turn of the event loop cost one Refresh: the first posts it and the
    // others return here.
    if (m_posted) return;
    m_posted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call to Changed below, which would otherwise return at once and
            // post nothing more.
            m_posted = false;
            // A text parsed into the table changes it entry by entry and
            // yields between entries: the rows are made once it is done.
            if (InsideYield())
                Changed();
            else
                Refresh();
        },
        Qt::QueuedConnection);
}

void QtValuesForm::Rebuild(const std::vector<std::string>& names) {
    for (Row& r : m_rows) {
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.field),
                           static_cast<QWidget*>(r.units), static_cast<QWidget*>(r.reads)}) {
            // Rebuild can run inside a field's own editingFinished signal, by way of Commit and
            // Refresh, so the sender must outlive the call. Hiding takes the old widgets off the
            // screen until they are deleted.
            w->hide();
            w->deleteLater();
        }
    }
    m_rows.clear();
    int line = 0;
    for (const std::string& name : names) {
        Row r;
        r.name = name;
        r.label = new QLabel(Name(name), m_rowsWidget);
        r.label->setTextFormat(Qt::PlainText);
        QFont bold = r.label->font();
        bold.setBold(true);
        r.label->setFont(bold);
        r.field = new QLineEdit(m_rowsWidget);
        r.field->setObjectName(QStringLiteral("txtValue_") + Name(name));
        r.field->setAccessibleName(Name(name));
        r.units = new QLabel(m_rowsWidget);
        r.units->setTextFormat(Qt::PlainText);
        r.reads = new QLabel(m_rowsWidget);
        r.reads->setTextFormat(Qt::PlainText);
        r.reads->setWordWrap(true);
        m_grid->addWidget(r.label, line, 0);
        m_grid->addWidget(r.field, line, 1);
        m_grid->addWidget(r.units, line, 2);
        m_grid->addWidget(r.reads, line + 1, 1, 1, 2);
        line += 2;
        // The name is captured by value and looked up again in Commit, so no pointer into m_rows
        // is kept across a Rebuild.
        QObject::connect(r.field, &QLineEdit::editingFinished, this, [this, name] { Commit(name); });
        m_rows.push_back(r);
    }
    m_grid->setRowStretch(line, 1);
}

void QtValuesForm::Refresh() {
    if (!m_box) return;
    const ValuesFormView view = m_form.View();
    std::vector<std::string> names;
    for (const ValuesFormRow& row : view.rows) names.push_back(row.name);
    std::vector<std::string> shown;
    for (const Row& r : m_rows) shown.push_back(r.name);
    // Hiding a focused field in Rebuild can make it emit editingFinished; with this flag set
    // Commit ignores that, and Refresh is not entered again halfway.
    m_filling = true;
    // The order counts too. After this step m_rows and view.rows match index by index, which the
    // loop below relies on.
    if (names != shown) {
        m_refused.clear();
        Rebuild(names);
    }
    m_note->setText(DecodeCaption(view.note));
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const ValuesFormRow& row = view.rows[i];
        Row& r = m_rows[i];
        const auto refused = m_refused.find(row.name);
        // A field being typed in keeps what is typed.
        const bool typing = r.field->hasFocus() && r.field->isModified();
        if (!typing) {
            // A refused text stays in its field until a later edit of it is accepted or the list
            // of names changes.
            const QString value = refused != m_refused.end() ? Name(refused->second.first) : Name(row.value);
            // Setting even an equal text would move the cursor and drop the selection and undo
            // history.
            if (r.field->text() != value) r.field->setText(value);
        }
        r.field->setReadOnly(!view.editable);
        r.field->setEnabled(view.editable);
        r.units->setText(Name(row.units));
        const std::string reads = refused != m_refused.end() ? refused->second.second : row.reads;
        const bool marked = row.marked || refused != m_refused.end();
        r.reads->setText(DecodeCaption(reads));
        r.reads->setVisible(!reads.empty());
        r.field->setToolTip(DecodeCaption(reads));
        r.field->setAccessibleDescription(DecodeCaption(reads));
        Mark(r.field, r.reads, marked);
    }
    m_filling = false;
}

void QtValuesForm::Commit(const std::string& name) {
    QLineEdit* field = Field(name);
    // Enter and then leaving the field can both signal the end of an edit; the second finds the
    // field unmodified and stops here.
    if (m_filling || !field || !field->isModified()) return;
    // Must come before Refresh: after Enter the field still has the focus, and if still modified
    // it would count as being typed in and keep its raw text. With " 5 " typed, "5" goes to Edit
    // and the field then takes the value in the view.
    field->setModified(false);
    const std::string typed = Bytes(field->text().trimmed());
    std::string refusal;
    m_guard.Run("in Values_Edit", [&] { refusal = m_form.Edit(name, typed); });
    if (refusal.empty())
        m_refused.erase(name);
    else
        m_refused[name] = {typed, refusal};
    // A refusal is recorded only in m_refused, so the rows are refreshed here without waiting for
    // the core to report a change. The field may be discarded by this call and must not be used
    // after it.
    Refresh();
}

}  // namespace vantrel::qt
