#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace vantrel {
struct RunReport;
}

namespace vantrel::qt {

// "Run Report": the figures of the last run and what they mean, beside the
// main window; filled anew after each run and kept until the next starts.
class QtRunReportWindow : public QDialog {
public:
    explicit QtRunReportWindow(QWidget* parent);

    // `running`: a run is going, whose report is made when it ends.
    void Show(const RunReport& report, bool running);
    QPlainTextEdit* Text() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace vantrel::qt
