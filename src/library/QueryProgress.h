#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

// Keeps the program alive while a query the user typed or saved runs on the window thread:
// events run every few tens of milliseconds, and a query that takes longer than a moment
// gets a modal progress window whose Cancel (or Esc) stops it.
class QueryProgress {
public:
    explicit QueryProgress(QWidget *parent);
    ~QueryProgress();

    void start();
    // Asked while the query runs; true once the user stopped it.
    bool stopRequested();
    void finish();

    // The progress window while it is up (tests press Esc on it).
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    static constexpr int EventsMs = 40;  // how often events run
    static constexpr int WindowMs = 400; // a query shorter than this shows no window

    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceEvents;
    bool m_stopped = false;
};
