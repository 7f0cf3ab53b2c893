#pragma once

// What the benchmarks of whole runs share: a program folder of one model
// article, and the core window on Qt canvases with the real event pump.

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qt/qt_desktop.h"
#include "qt/qt_surface.h"
#include "platform/viewer.h"
#include "graphs/enlarged_boxes.h"
#include "ui/main_window.h"
#include "smoke.h"

namespace vantrel::bench {

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "benchmark: %s\n", why.c_str());
    std::abort();
}

// A program folder holding one model article with the given parameters and
// one empty problem.
class Library {
public:
    explicit Library(const std::string& block) {
        char pattern[] = "/tmp/vantrel-bench-XXXXXX";
        if (!mkdtemp(pattern)) Fail("no temporary folder");
        m_folder = pattern;
        const std::string article =
            "<html><body><p>Benchmark</p>\r\n<!computer:>" + block + "<!.>\r\n</body></html>\r\n";
        for (const char* path : {"/Models/model", "/Models/model/Problems/problem"}) {
            std::filesystem::create_directories(m_folder + path);
            std::ofstream(m_folder + path + "/index.htm", std::ios::binary)
                << (std::string(path).find("Problems") == std::string::npos ? article : std::string());
        }
    }
    ~Library() { std::filesystem::remove_all(m_folder); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

class NoViewer : public Viewer {
public:
    void Navigate(const std::string&, int) override {}
    std::string ShownArticle() const override { return {}; }
    void SetDesignMode(const std::string&) override {}
    bool SaveAs(bool, const std::string&, const PageWriter&) override { return false; }
};

// The real event pump, counting its yields. A message box would wait for a
// click: any message of a run is a fault of the benchmark's parameters.
class BenchDesktop : public qt::QtDesktop {
public:
    int MsgBox(const std::string& prompt, int) override { Fail("message box: " + prompt); }
    void DoEvents() override {
        ++yields;
        QtDesktop::DoEvents();
    }
    long yields = 0;
};

// The core window on Qt canvases inside one shown top-level widget, loaded on
// a library of one article.
struct QtWindow {
    explicit QtWindow(const Library& library) : mainSurface(&host), snapShot(&host), enlarged0(&host) {
        host.resize(1200, 800);
        desktop.SetProgramFolder(library.Folder());
        window =
            std::make_unique<MainWindow>(PlatformParts{desktop, mainSurface, viewer, snapShot, enlarged0});
        window->Controls().frmMain.SetGeometry(0, 0, 18000, 12000);
        window->Form_Load();
        mainSurface.SetGeometry(0, 0, 17000, 11000);
        snapShot.SetGeometry(0, 0, 11295, 6015);
        host.show();
        desktop.DoEvents();
    }
    void Run() { window->Controls().cmdRun0.Click(); }
    std::vector<Surface*> Surfaces() {
        std::vector<Surface*> all = {&mainSurface, &snapShot};
        for (int i = 0; i < window->Enlarged().Count(); ++i) all.push_back(&window->Enlarged()[i]);
        return all;
    }

    QWidget host;
    BenchDesktop desktop;
    NoViewer viewer;
    qt::QtSurface mainSurface, snapShot, enlarged0;
    std::unique_ptr<MainWindow> window;
};

}  // namespace vantrel::bench
