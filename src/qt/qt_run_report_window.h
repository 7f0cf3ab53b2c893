#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace vantrel {
struct RunReport;
}

namespace vantrel::qt {

// "Run Report": the figures of the last run and what they mean, beside the
// main window; filled anew after each run and kept until the next.
class QtRunReportWindow : public QDialog {
public:
    explicit QtRunReportWindow(QWidget* parent);

    void Show(const RunReport& report);
    QPlainTextEdit* Text() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace vantrel::qt
