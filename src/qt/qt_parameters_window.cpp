#include "qt/qt_parameters_window.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "qt/qt_desktop.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "ui/parameters_panel.h"

namespace vantrel::qt {

namespace {
enum Column { kName, kValue, kUnits, kReadAs, kSource, kMarks, kLastRun, kColumns };

std::string ToBytes(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

QtParametersWindow::QtParametersWindow(ParametersPanel& panel, const EventGuard& guard, QWidget* parent)
    : QDialog(parent), m_panel(panel), m_guard(guard) {
    setObjectName(QStringLiteral("frmParametersInUse"));
    setWindowTitle(QStringLiteral("Parameters in Use"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblParametersNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    layout->addWidget(m_note);
    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName(QStringLiteral("tblParameters"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Units"),
                                        QStringLiteral("Read as"), QStringLiteral("From"), QStringLiteral("Marks"),
                                        QStringLiteral("Last run read")});
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table, 1);
    resize(760, 420);
    QObject::connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_filling && column == kValue) ValueEdited(row, column);
    });
    // A value typed and left without a change: what changed meanwhile shows.
    QObject::connect(m_table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { RowsChanged(); });
    // The articles on disk: saved by this program or changed by another.
    m_files = new QFileSystemWatcher(this);
    QObject::connect(m_files, &QFileSystemWatcher::fileChanged, this, [this] { RowsChanged(); });
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    QObject::connect(m_poll, &QTimer::timeout, this, [this] { Poll(); });
    // The panel outlives this window or goes first, with the main window's
    // core: the listener holds a guarded pointer.
    QPointer<QtParametersWindow> self(this);
    m_panel.SetRowsChangedListener([self] {
        if (self) self->RowsChanged();
    });
    Refresh();
}

void QtParametersWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_polled.empty()) m_poll->start();
    RefreshIfStale();
}

void QtParametersWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    m_poll->stop();
}

void QtParametersWindow::Poll() {
    for (auto& [path, signature] : m_polled) {
        const files::FileSignature now = files::SignatureOf(path);
        if (now == signature) continue;
        signature = now;
        RowsChanged();
    }
}

bool QtParametersWindow::Editing() const {
    // A value is being typed: its editor has the focus.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->parentWidget() == m_table->viewport();
}

void QtParametersWindow::RowsChanged() {
    m_stale = true;
    if (m_posted) return;
    m_posted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted = false;
            // A text parsed into the table changes it entry by entry and
            // yields between entries: the rows are made once, when the
            // handler that parses is done.
            if (m_stale && isVisible() && InsideYield())
                RowsChanged();
            else
                RefreshIfStale();
        },
        Qt::QueuedConnection);
}

void QtParametersWindow::RefreshIfStale() {
    // Hidden, the rows are made when shown; while a value is typed, when its
    // editor closes.
    if (m_stale && isVisible() && !Editing()) Refresh();
}

void QtParametersWindow::Refresh() {
    m_stale = false;
    // The article files as the rows read them now (a file written anew is
    // watched again).
    QStringList files;
    std::map<std::string, files::FileSignature> polled;
    for (const std::string& file : m_panel.FilesRead()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(file));
        if (!QFileInfo::exists(path)) continue;
        // Another machine's save raises no event on a shared folder.
        if (!m_notified(file)) {
            polled.emplace(file, files::SignatureOf(file));
        } else if (!files.contains(path)) {
            files << path;
        }
    }
    m_polled = std::move(polled);
    if (m_polled.empty())
        m_poll->stop();
    else if (isVisible() && !m_poll->isActive())
        m_poll->start();
    const QStringList watched = m_files->files();
    if (watched != files) {
        if (!watched.isEmpty()) m_files->removePaths(watched);
        if (!files.isEmpty()) m_files->addPaths(files);
    }
    const ParametersInUse in = m_panel.Rows();
    m_filling = true;
    m_note->setText(DecodeCaption(in.note));
    m_note->setVisible(!in.note.empty());
    m_table->setRowCount(static_cast<int>(in.rows.size()));
    for (int r = 0; r < static_cast<int>(in.rows.size()); ++r) {
        const ParameterRow& row = in.rows[static_cast<std::size_t>(r)];
        std::string marks;
        for (const std::string& m : row.marks) marks += (marks.empty() ? "" : ", ") + m;
        // What is wrong, in plain words, after the marks.
        if (!row.words.empty()) marks += (marks.empty() ? "" : ": ") + row.words;
        const std::string cells[kColumns] = {row.name,   row.value, row.units,  row.readAs,
                                             row.source, marks,     row.lastRun};
        for (int c = 0; c < kColumns; ++c) {
            const QString text = DecodeCaption(cells[c]);
            QTableWidgetItem* item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem();
                m_table->setItem(r, c, item);
            }
            if (item->text() != text) item->setText(text);
            // The name as the table has it, whatever its encoding.
            if (c == kName && item->data(Qt::UserRole).toByteArray().toStdString() != row.name)
                item->setData(Qt::UserRole, QByteArray::fromStdString(row.name));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == kValue) flags |= Qt::ItemIsEditable;
            if (item->flags() != flags) item->setFlags(flags);
            // A marked row stands out.
            const QBrush back = row.marks.empty() ? QBrush() : QBrush(QColor(255, 230, 200));
            if (item->background() != back) item->setBackground(back);
        }
    }
    m_filling = false;
}

void QtParametersWindow::ValueEdited(int row, int column) {
    QTableWidgetItem* nameItem = m_table->item(row, kName);
    QTableWidgetItem* valueItem = m_table->item(row, column);
    if (!nameItem || !valueItem) return;
    const std::string name = nameItem->data(Qt::UserRole).toByteArray().toStdString();
    const std::string value = ToBytes(valueItem->text().trimmed());
    std::string refusal;
    m_guard.Run("in Parameters_Edit", [&] { refusal = m_panel.EditValue(name, value); });
    if (!refusal.empty()) {
        const QString text = DecodeCaption(refusal);
        if (m_showRefusal)
            m_showRefusal(text);
        else
            QMessageBox::warning(this, QStringLiteral("Vantrel"), text);
    }
    Refresh();
}

}  // namespace vantrel::qt
