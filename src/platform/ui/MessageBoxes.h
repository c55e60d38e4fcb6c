#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through the one instance, so tests can replace it
// with a recording fake and never enter a modal loop. Answers use the classic values.
class MessageBoxes {
public:
    enum Icon { NoIcon, Information, Exclamation, Critical, Question };
    enum Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
    enum Answer { AnswerOk = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    struct Box {
        QString text;
        QString title;
        Icon icon = NoIcon;
        Buttons buttons = Ok;
        bool foreground = false;          // raise and activate the box
        Answer defaultButton = Answer(0); // 0: the first button
    };

    virtual ~MessageBoxes() = default;
    virtual Answer show(const Box &box) = 0;

    // Convenience for the common forms.
    Answer show(const QString &text, const QString &title, Icon icon = NoIcon, Buttons buttons = Ok,
                bool foreground = false)
    {
        return show(Box{text, title, icon, buttons, foreground});
    }

    static MessageBoxes &instance();
    // Installs `boxes` (not owned); nullptr restores the real dialogs.
    static void setInstance(MessageBoxes *boxes);
};

// The real dialogs (QMessageBox), parented to the active window; a box without a title is
// titled with the program's name.
class DialogMessageBoxes : public MessageBoxes {
public:
    using MessageBoxes::show;
    Answer show(const Box &box) override;
};
