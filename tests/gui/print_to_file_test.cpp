// Print to File from the worksheet's print preview onto a full disk: the old
// file stays whole, nothing is left beside it, a message box names the file
// and the reason, and the preview stays open; with room again the same
// print replaces the file with a whole PDF and closes the preview.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <sys/mount.h>

#include "qt/qt_print_preview.h"
#include "qt/qt_worksheet.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Answers the dialogs the print opens from inside their own event loops:
// the print dialog is accepted as it stands (print to file, the name
// given), a question whether to overwrite the file is answered Yes, and
// the program's report of a failure is kept and closed.
struct PrintDriver {
    QTimer timer;
    int printDialogs = 0, overwriteQuestions = 0;
    QString failure;
    // The answer to a link under the chosen name that leads out, and what
    // the question said.
    QString linkAnswer = QStringLiteral("Cancel");
    QString linkQuestion;
    PrintDriver() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                ++printDialogs;
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (box->objectName() == QStringLiteral("msgPrintThroughLink")) {
                    linkQuestion = box->text();
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == linkAnswer) b->click();
                } else if (box->objectName() == QStringLiteral("msgPrintFailed")) {
                    failure = box->text();
                    box->button(QMessageBox::Ok)->click();
                } else if (box->button(QMessageBox::Yes)) {
                    ++overwriteQuestions;
                    box->button(QMessageBox::Yes)->click();
                }
            }
        });
        timer.start(20);
    }
};

bool TemporaryLeftIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".vantrel-", 0) == 0) return true;
    return false;
}

QAction* PrintAction(QPrintPreviewDialog& preview) {
    for (QAction* a : preview.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Print")) return a;
    return nullptr;
}

TEST(PrintToFile, AFullDiskKeepsTheOldFileSaysWhyAndLeavesThePreviewOpen) {
    test::TempFolder folder;
    const std::string documents = folder.MakeFolder("Documents");
    const std::string report = test::MountSmallDisk(documents);
    if (!report.empty()) GTEST_SKIP() << "no small disk: " << report;
    const std::string old = "%PDF-1.4 the worksheet printed before\n" + std::string(8000, 'w');
    const std::string target = folder.Write("Documents/worksheet.pdf", old);
    test::FillUp(documents);

    PictureCaption caption;
    caption.heading = {"Model: TWO BODIES IN SPACE", "Problem: An elliptic orbit"};
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
    qt::QtPrintPreview preview(&printer, nullptr, [&](QPainter& p, QPrinter& to) {
        const QRectF page = to.pageLayout().paintRectPixels(to.resolution());
        qt::PaintWorksheet(p, QRectF(0, 0, page.width(), page.height()), picture, caption);
    });
    preview.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QAction* print = PrintAction(preview);
    ASSERT_NE(print, nullptr);

    PrintDriver driver;
    print->trigger();
    EXPECT_EQ(driver.printDialogs, 1);
    EXPECT_EQ(driver.failure.toStdString(), "The graphs could not be printed to a file.\n" + target +
                                                "\nThe page could not be written whole (is the disk full?). The "
                                                "file is as it was.");
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(test::ReadFileBytes(target), old);
    EXPECT_FALSE(TemporaryLeftIn(documents));

    // Room again: the same print replaces the file and closes the preview.
    fs::remove(documents + "/filler");
    driver.failure.clear();
    print->trigger();
    EXPECT_EQ(driver.failure.toStdString(), "");
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.result(), QDialog::Accepted);
    const std::string now = test::ReadFileBytes(target);
    EXPECT_EQ(now.rfind("%PDF-", 0), 0u);
    EXPECT_NE(now, old);
    EXPECT_EQ(now.substr(now.find_last_not_of("\r\n") - 4, 5), "%%EOF");
    EXPECT_FALSE(TemporaryLeftIn(documents));
    umount2(documents.c_str(), MNT_DETACH);
}

// A worksheet.pdf planted as a link to a file elsewhere: the print names
// where it leads and writes there only when the user says so.
TEST(PrintToFile, ALinkUnderTheChosenNameThatLeadsOutIsWrittenThroughOnlyWhenTheUserSaysSo) {
    test::TempFolder folder, elsewhere;
    const std::string documents = folder.MakeFolder("Documents");
    const std::string marks = elsewhere.Write("marks.pdf", "the teacher's marks");
    const std::string target = documents + "/worksheet.pdf";
    fs::create_symlink(marks, target);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
    qt::QtPrintPreview preview(&printer, nullptr, [&](QPainter& p, QPrinter& to) {
        const QRectF page = to.pageLayout().paintRectPixels(to.resolution());
        qt::PaintWorksheet(p, QRectF(0, 0, page.width(), page.height()), picture, PictureCaption{});
    });
    preview.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QAction* print = PrintAction(preview);
    ASSERT_NE(print, nullptr);

    PrintDriver driver;
    print->trigger();
    EXPECT_EQ(driver.linkQuestion.toStdString(),
              "The file\n" + target + "\nis a link to\n" + marks +
                  "\nwhich lies outside the library and outside the folder of the link.\nWrite to that file "
                  "through the link?");
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(test::ReadFileBytes(marks), "the teacher's marks");

    driver.linkAnswer = QStringLiteral("Write There");
    print->trigger();
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(test::ReadFileBytes(marks).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_FALSE(TemporaryLeftIn(documents));
}

}  // namespace
}  // namespace vantrel
