/*
 * Shows the program's FolderDialog controls as a Qt dialog and keeps the two in step. User events
 * go through Handled into the controls; the controls' observers call the Sync methods, which copy
 * the new state back into the widgets. m_syncing marks changes made by the Sync methods
 * themselves, so that they are not taken for clicks. The program decides when the window closes:
 * Handled looks at its closed flag after each event and ends the modal loop.
 */
#include "qt/qt_folder_dialog.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "qt/qt_control_binding.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_text_codec.h"
#include "qt/qt_units.h"

namespace vantrel::qt {

namespace {

// File names are the file system's bytes, shown in the local encoding and
// handed back unchanged.
QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Runs for any observed change of a control, so only what differs is written to the widget.
void Place(const Control& control, QWidget* w) {
    const QRect r = PixelRect(control);
    if (w->geometry() != r) w->setGeometry(r);
    if (w->isEnabled() != control.Enabled()) w->setEnabled(control.Enabled());
    if (w->isHidden() == control.Visible()) w->setVisible(control.Visible());
}

}  // namespace

QtFolderDialog::QtFolderDialog(FolderDialog& dialog, const EventGuard& guard, QWidget* parent)
    : QDialog(parent), m_d(dialog), m_guard(guard) {
    setObjectName(QStringLiteral("frmFolderDialog"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_lblSelected = new QLabel(this);
    m_lblSelected->setObjectName(QStringLiteral("lblSelected"));
    m_lblSelected->setAlignment(Qt::AlignCenter);

    m_txtSelectedFile = new QPlainTextEdit(this);
    m_txtSelectedFile->setObjectName(QStringLiteral("txtSelectedFile"));
    m_txtSelectedFile->setReadOnly(true);
    m_txtSelectedFile->setFocusPolicy(Qt::NoFocus);

    m_dir1 = new QListWidget(this);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees Enter before the list does and turns it into opening the current row.
    m_dir1->installEventFilter(this);
    QObject::connect(m_dir1, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* item) { OpenRow(m_dir1->row(item)); });
    QObject::connect(m_dir1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, and filling it moves the current row; neither is a
        // click. With the open folder in row 2, a click on row 1 gives -2 and on row 3 gives 0.
        if (m_syncing || row < 0 || m_openRow < 0) return;
        // As the classic folder list counts: the open folder is -1, its
        // parents -2, -3, ..., its subfolders 0, 1, ...
        Handled("in Dir1_Click", [this, row] { m_d.Dir1.SetListIndex(row - m_openRow - 1); });
    });

    m_drive1 = new QComboBox(this);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    QObject::connect(m_drive1, &QComboBox::activated, this, [this](int index) {
        if (m_syncing || index < 0) return;
        // The name is copied first, because the handler can refill the box through SyncDrives.
        const std::string drive = ToPath(m_drive1->itemText(index));
        Handled("in Drive1_Change", [this, drive] { m_d.Drive1.SetDrive(drive); });
    });

    m_accept = new QPushButton(this);
    m_accept->setObjectName(QStringLiteral("cmdAccept"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter in the folder list opens a folder; it must not press a button.
    for (QPushButton* b : {m_accept.data(), m_cancel.data()}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QObject::connect(m_accept, &QPushButton::clicked, this,
                     [this] { Handled("in cmdAccept_Click", [this] { m_d.cmdAccept.Click(); }); });
    QObject::connect(m_cancel, &QPushButton::clicked, this,
                     [this] { Handled("in cmdCancel_Click", [this] { m_d.cmdCancel.Click(); }); });

    // The callbacks hold a bare pointer to this window, so the destructor has to take them back.
    m_d.form.SetObserver([this] { SyncForm(); });
    m_d.lblSelected.SetObserver([this] { SyncForm(); });
    m_d.cmdAccept.SetObserver([this] { SyncForm(); });
    m_d.cmdCancel.SetObserver([this] { SyncForm(); });
    m_d.txtSelectedFile.SetObserver([this] { SyncText(); });
    m_d.Dir1.SetObserver([this] { SyncFolders(); });
    m_d.Drive1.SetObserver([this] { SyncDrives(); });
    // The controls already have a state before the first change is observed; it is copied in here.
    SyncForm();
    SyncText();
    SyncFolders();
    SyncDrives();
}

QtFolderDialog::~QtFolderDialog() {
    // The controls belong to the caller's FolderDialog and can outlive this window; a callback
    // left in them would call into a destroyed object.
    for (Control* c :
         std::initializer_list<Control*>{&m_d.form, &m_d.lblSelected, &m_d.cmdAccept, &m_d.cmdCancel,
                                         &m_d.txtSelectedFile, &m_d.Dir1, &m_d.Drive1})
        c->SetObserver(nullptr);
}

void QtFolderDialog::SyncForm() {
    const QString title = DecodeCaption(m_d.form.Caption());
    if (windowTitle() != title) setWindowTitle(title);
    setFixedSize(TwipsToPixels(m_d.form.Width()), TwipsToPixels(m_d.form.Height()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(m_d.BackColor));
    setPalette(pal);
    setAutoFillBackground(true);

    if (m_lblSelected) {
        const QString text = DecodeCaption(m_d.lblSelected.Caption());
        if (m_lblSelected->text() != text) m_lblSelected->setText(text);
        Place(m_d.lblSelected, m_lblSelected);
    }
    for (auto [button, widget] :
         {std::pair{&m_d.cmdAccept, m_accept.data()}, std::pair{&m_d.cmdCancel, m_cancel.data()}}) {
        if (!widget) continue;
        const QString text = DecodeCaption(button->Caption());
        if (widget->text() != text) widget->setText(text);
        Place(*button, widget);
    }
}

void QtFolderDialog::SyncText() {
    if (!m_txtSelectedFile) return;
    QPalette pal = m_txtSelectedFile->palette();
    pal.setColor(QPalette::Base, ToQColor(m_d.txtSelectedFileBackColor));
    pal.setColor(QPalette::Text, ToQColor(m_d.txtSelectedFileForeColor));
    m_txtSelectedFile->setPalette(pal);
    Place(m_d.txtSelectedFile, m_txtSelectedFile);
    // The text is replaced only when it differs, since setPlainText also resets the cursor and the
    // scroll position. The comparison is on the undecoded bytes.
    if (m_d.txtSelectedFile.Text() != m_shownText) {
        m_shownText = m_d.txtSelectedFile.Text();
        m_txtSelectedFile->setPlainText(DecodeArticle(m_shownText).text);
    }
}

void QtFolderDialog::SyncFolders() {
    if (!m_dir1) return;
    Place(m_d.Dir1, m_dir1);
    // The same folder again leaves the list alone, so the highlighted row survives; it also means
    // that the subfolders are not read anew.
    if (m_d.Dir1.Path() == m_shownFolder && !m_entries.empty()) return;
    m_shownFolder = m_d.Dir1.Path();
    m_entries = FolderListEntries(m_shownFolder);

    // clear() and setCurrentRow() below both emit currentRowChanged, which would otherwise reach
    // the program as a click in the folder list.
    m_syncing = true;
    m_dir1->clear();
    m_openRow = -1;
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const FolderListEntry& e = m_entries[i];
        // Creating the item with the list as parent appends it, so row i is m_entries[i], which
        // OpenRow relies on. Each level indents by two spaces: depth 3 gives six.
        auto* item = new QListWidgetItem(e.open ? openIcon : closedIcon,
                                         QString(e.depth * 2, QLatin1Char(' ')) + FromPath(e.text), m_dir1);
        item->setData(Qt::UserRole, FromPath(e.path));
        if (e.open) m_openRow = static_cast<int>(i);
    }
    // Without an open entry m_openRow stays -1, and clicks are then ignored because there is no
    // row to count from.
    if (m_openRow >= 0) m_dir1->setCurrentRow(m_openRow);
    m_syncing = false;
}

void QtFolderDialog::SyncDrives() {
    if (!m_drive1) return;
    Place(m_d.Drive1, m_drive1);
    m_syncing = true;
    QStringList items;
    for (const std::string& d : m_d.Drive1.Drives()) items << FromPath(d);
    QStringList shown;
    for (int i = 0; i < m_drive1->count(); ++i) shown << m_drive1->itemText(i);
    // The box is refilled only when the names differ, so an unchanged list is not rebuilt each
    // time the drive changes.
    if (shown != items) {
        m_drive1->clear();
        m_drive1->addItems(items);
    }
    // A drive that is not in the list gives -1, which leaves the box without a selection rather
    // than on the first entry that addItems would select.
    const int current = m_drive1->findText(FromPath(m_d.Drive1.Drive()));
    if (m_drive1->currentIndex() != current) m_drive1->setCurrentIndex(current);
    m_syncing = false;
}

void QtFolderDialog::OpenRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size()) return;
    // Copied, not referenced: SetPath can lead back to SyncFolders, which replaces m_entries while
    // the handler is still running.
    const std::string path = m_entries[static_cast<std::size_t>(row)].path;
    Handled("in Dir1_Change", [this, path] { m_d.Dir1.SetPath(path); });
}

void QtFolderDialog::Handled(const char* context, const std::function<void()>& handler) {
    m_guard.Run(context, handler);
    // done() ends the loop that exec() runs in Run. It does not go through reject(), so a close by
    // the program does not ask onCloseBox again.
    if (m_d.closed && isVisible()) done(QDialog::Accepted);
}

bool QtFolderDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_dir1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenRow(m_dir1->currentRow());
            // Swallows the key, so neither the list nor the dialog acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void QtFolderDialog::reject() {
    // Escape and the close box both come here.
    if (m_d.closed) {
        QDialog::reject();
        return;
    }
    // The base class is not called here: if the program's handler leaves the dialog open, the
    // window stays. If it closes the dialog, Handled ends the loop.
    Handled("in Form_Unload", [this] {
        if (m_d.onCloseBox) m_d.onCloseBox();
    });
}

void QtFolderDialog::Run() {
    // A dialog that the program closed beforehand is not shown at all.
    if (!m_d.closed) exec();
    // Whatever ended the loop, the program's window counts as closed by the
    // close box unless the program closed it.
    if (!m_d.closed) {
        // The guard is used directly, as the loop has ended and Handled would have no window left
        // to close.
        m_guard.Run("in Form_Unload", [this] {
            if (m_d.onCloseBox) m_d.onCloseBox();
        });
        // Even if the handler failed or did not close the dialog, it is closed when Run returns.
        m_d.Close();
    }
}

}  // namespace vantrel::qt
