#include "qt/qt_desktop.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/app_error.h"
#include "platform/folder_dialog.h"
#include "qt/qt_event_guard.h"
#include "qt/qt_folder_dialog.h"
#include "qt/qt_message_box.h"
#include "qt/qt_text_codec.h"

namespace vantrel::qt {

int QtDesktop::MsgBox(const std::string& prompt, int style) {
    // The program's error reports reach standard error too, where a start
    // from a terminal or a desktop's log keeps them.
    if (prompt.rfind("EXCEPTION ", 0) == 0) {
        std::string line = prompt;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        std::fprintf(stderr, "vantrel: %s\n", line.c_str());
    }
    // Fitted to the screen: a long text scrolls, its buttons stay in view.
    QtMessageBox box(m_window);
    box.setWindowTitle(QString::fromStdString(BoxTitle()));
    // Message texts are built by the program from article bytes, help files
    // and paths: decoded as captions are (UTF-8 when valid, else
    // Windows-1252) and shown as plain text, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(DecodeCaption(prompt));
    if (style == vbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

void QtDesktop::MsgBoxWithWords(const std::string& prompt, const std::string& words) {
    QtMessageBox box(m_window);
    box.setWindowTitle(QString::fromStdString(BoxTitle()));
    box.setTextFormat(Qt::PlainText);
    box.setText(DecodeCaption(prompt));
    // The plain words under the prompt, in the box's informative text; plain
    // text too, since they quote the article's values.
    box.setInformativeText(DecodeCaption(words));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        // Wide enough for lines of some sixty letters and for the whole
        // title in the frame, which names the model; never wider than the
        // screen leaves.
        const QFontMetrics metrics(label->font());
        int width = std::max(metrics.averageCharWidth() * 60, metrics.horizontalAdvance(box.windowTitle()) + 60);
        if (const QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen())
            width = std::min(width, screen->availableGeometry().width() * 2 / 3);
        label->setMinimumWidth(width);
    }
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int QtDesktop::Ask(const std::string& prompt, const std::vector<std::string>& buttons) {
    QtMessageBox box(m_window);
    box.setWindowTitle(QString::fromStdString(BoxTitle()));
    box.setTextFormat(Qt::PlainText);
    box.setText(DecodeCaption(prompt));
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> shown;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The last button changes nothing: Escape and closing the box choose it.
        const bool last = i + 1 == buttons.size();
        const QMessageBox::ButtonRole role =
            last ? QMessageBox::RejectRole : (i == 0 ? QMessageBox::AcceptRole : QMessageBox::DestructiveRole);
        shown.push_back(box.addButton(QString::fromStdString(buttons[i]), role));
    }
    if (!shown.empty()) {
        box.setDefaultButton(shown.front());
        box.setEscapeButton(shown.back());
    }
    box.exec();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (box.clickedButton() == shown[i]) return static_cast<int>(i);
    return static_cast<int>(buttons.size()) - 1;
}

std::string QtDesktop::DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFile::encodeName(documents).toStdString();
}

namespace {
int g_yields = 0;
}  // namespace

bool InsideYield() { return g_yields > 0; }

void QtDesktop::DoEvents() {
    struct Yield {
        Yield() { ++g_yields; }
        ~Yield() { --g_yields; }
        Yield(const Yield&) = delete;
        Yield& operator=(const Yield&) = delete;
    } yield;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtDesktop::WaitForEvents() {
    // Sleeps until the user does something, or for a short while at most, so
    // that a suspended run neither burns a core nor misses anything.
    QTimer::singleShot(50, [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtDesktop::WaitForEventsFor(int ms) {
    QTimer::singleShot(std::max(ms, 1), [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::string QtDesktop::ProgramFolder() {
    if (!m_programFolder.empty()) return m_programFolder;
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

void QtDesktop::EndProgram() {
    if (m_beforeEnd) m_beforeEnd();
    std::fflush(nullptr);
    // Ends at once, also from inside a yield: no further code of any caller
    // runs. The viewer's engine was shut down above, so no renderer is left.
    ::_exit(0);
}

namespace {
void RunFileDialog(QWidget* parent, CommonDialog& dialog, bool save) {
    QFileDialog fd(parent);
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name is taken, also one that does not exist: the program checks
    // the name itself and says what is wrong with it in its own words.
    fd.setFileMode(QFileDialog::AnyFile);
    // The program asks its own overwrite question, once.
    fd.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!dialog.Filter.empty()) fd.setNameFilter(QString::fromStdString(dialog.Filter));
    // A name the dialog cannot hold would come back as another one, in
    // whatever folder the dialog chose for itself: refused, never guessed.
    const std::optional<QString> preset = DecodeFileName(dialog.FileName);
    if (!preset) throw AppError(err::kBadFileName, UndecodableNameMessage(dialog.FileName));
    if (!preset->isEmpty()) fd.selectFile(*preset);
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) {
        if (dialog.CancelError) throw AppError(err::kCancel, "Cancel was selected.");
        dialog.FileName.clear();
        return;
    }
    dialog.FileName = QFile::encodeName(fd.selectedFiles().front()).toStdString();
}
}  // namespace

void QtDesktop::ShowOpen(CommonDialog& dialog) { RunFileDialog(m_window, dialog, false); }
void QtDesktop::ShowSave(CommonDialog& dialog) { RunFileDialog(m_window, dialog, true); }

void QtDesktop::ShowFolderDialog(FolderDialog& dialog) {
    EventGuard guard(*this);
    QtFolderDialog window(dialog, guard, m_window);
    window.Run();
}

}  // namespace vantrel::qt
