// The settings the program starts the web engine with change nothing a page
// shows: two shipped articles, each shown in a bare web view once with the
// program's settings (composed in software) and once with the engine's own
// (through OpenGL), give the same picture.
// Both pictures are kept under the build folder (screenshots/engine_*.png).
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "gui/support/window_harness.h"

namespace vantrel::test {
namespace {

QImage Shot(const std::string& article, bool programSettings, const std::string& name) {
    const std::string out = SaveShot(QImage(1, 1, QImage::Format_RGB32), name);
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This test process's own engine flags stay out of the child.
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QT_QPA_OFFSCREEN_NO_GLX"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    shot.setProcessEnvironment(env);
    shot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args;
    if (programSettings) args << QStringLiteral("--program-settings");
    args << QString::fromStdString(article) << QStringLiteral("900") << QStringLiteral("700")
         << QString::fromStdString(out);
    shot.start(QStringLiteral(VANTREL_ENGINE_SHOT), args);
    if (!shot.waitForFinished(90000)) {
        shot.kill();
        shot.waitForFinished();
        return {};
    }
    return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
}

TEST(EngineSettings, ShippedArticlesLookAsWithTheEnginesOwnSettings) {
    // A model's article and a problem's: between them every kind of text the
    // shipped articles hold (headings, lists, tables, sub- and superscripts,
    // the parameter block).
    const std::string articles[] = {"one_dimentional_conductivity/index.htm",
                                    "two_bodies_in_space/Problems/elliptic_orbit/index.htm"};
    for (const std::string& article : articles) {
        SCOPED_TRACE(article);
        std::string name = article;
        for (char& c : name)
            if (c == '/' || c == '.') c = '_';
        const std::string path = std::string(VANTREL_SOURCE_DATA) + "/Models/" + article;
        const QImage own = Shot(path, false, "engine_own_" + name);
        const QImage program = Shot(path, true, "engine_program_" + name);
        ASSERT_FALSE(own.isNull());
        ASSERT_FALSE(program.isNull());
        ASSERT_EQ(own.size(), program.size());
        ASSERT_EQ(own.size(), QSize(900, 700));
        // The article is on the picture: its text is dark on a light page.
        int dark = 0, differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(own.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(program.constScanLine(y));
            for (int x = 0; x < own.width(); ++x) {
                dark += qGray(a[x]) < 96;
                differing += std::abs(qRed(a[x]) - qRed(b[x])) > 16 ||
                             std::abs(qGreen(a[x]) - qGreen(b[x])) > 16 ||
                             std::abs(qBlue(a[x]) - qBlue(b[x])) > 16;
            }
        }
        EXPECT_GT(dark, 500);
        // The same picture, but for a few pixels of antialiasing.
        EXPECT_LE(differing, own.width() * own.height() / 1000) << differing << " pixels differ";
    }
}

}  // namespace
}  // namespace vantrel::test
