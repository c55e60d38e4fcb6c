#pragma once

#include <QDialog>

// A tool window whose long work runs under a BREAK button: every way of closing it (Esc, the
// window's close button, a call to close) goes through Form_Unload, which refuses while the
// work runs.
class BreakableDialog : public QDialog {
public:
    using QDialog::QDialog;

    bool isClosed() const { return m_closed; }
    void reject() override;

protected:
    // False keeps the window open; true lets it close for good.
    virtual bool Form_Unload() = 0;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_closed = false;
};
