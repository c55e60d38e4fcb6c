#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard back after a modal dialog of the program (a message box, a file dialog,
// the program's own dialogs) closes. The window system may leave it nowhere (a dialog without
// a parent window), or on a control the dialog's work disabled; the command keys would then be
// lost. Once the last modal dialog has closed and the keyboard is not in a window whose keys
// reach ExecuteShortcut, it goes to the control that had it before the dialog, else to that
// control's window, else to the song list of the main frame.
class KeyboardAfterDialogs : public QObject {
    Q_OBJECT
public:
    // Watches the application's windows for as long as the main frame `frame` lives.
    explicit KeyboardAfterDialogs(QWidget *frame);
    ~KeyboardAfterDialogs() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool takesCommandKeys(const QWidget *widget);
    void returnKeyboard();

    QWidget *m_frame;
    QPointer<QWidget> m_before; // where the keyboard was when the first dialog opened
};
