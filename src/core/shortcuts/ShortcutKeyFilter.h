#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Routes the keys typed in a main window to ExecuteShortcut, before the window's controls see
// them: a key that gives one printable character, without Ctrl, Alt or Meta, becomes that
// character's code, and a key of the table goes no further. A text field being edited keeps
// its keys. Installed on frmPlay, frmIndic, frmLyric, frmVideo2, frmChords and frmRecord by
// whoever creates them (the library window frmDataGrid routes its keys itself and is marked
// so).
class ShortcutKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches `window` and every widget inside it, now and later; the filter belongs to the
    // window. Installing twice on one window does nothing more.
    static ShortcutKeyFilter *install(QWidget *window);

    // The code ExecuteShortcut takes for this key, or 0 when the key is no command.
    static int shortcutCode(const QKeyEvent &event);
    // True for a widget that takes typed text: an editable line, text box, spin box or combo.
    static bool isEditableText(const QWidget *widget);
    // The upper-cased character occurs in ShortCuts: the key is a command of the table.
    static bool isTableKey(int code);

    // `window` hands the keys typed into it to ExecuteShortcut itself (the library window).
    static void markRoutesOwnKeys(QWidget *window);
    // The keys typed into `widget` reach ExecuteShortcut: it lies in a window the filter
    // watches, or in one that routes its keys itself.
    static bool keysReachCommands(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ShortcutKeyFilter(QWidget *window);
    void watch(QWidget *widget);
    bool keyBelongsToTextField(QWidget *receiver) const;
};
