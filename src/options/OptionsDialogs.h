#pragma once

#include <QString>

#include <optional>

class QMenu;
class QWidget;

// The options dialog's colour, picture and save dialogs and its popup menu, behind one
// interface so tests answer them.
class OptionsDialogs {
public:
    struct FileRequest {
        QString title;
        QString folder; // where the dialog starts
        QString filter; // "Karaoke Desktop (*.KDT)"; ";;" between filters
        QString defaultSuffix;
        QString proposedName;
    };

    virtual ~OptionsDialogs() = default;
    // A colour (&H00BBGGRR) starting from `current`; nothing when cancelled.
    virtual std::optional<long> chooseColour(const QString &title, long current) = 0;
    // An existing picture file; "" when cancelled.
    virtual QString openPicture(const FileRequest &request) = 0;
    // Where to save; asks before replacing a file; "" when cancelled.
    virtual QString saveFile(const FileRequest &request) = 0;
    // Shows `menu` at the mouse and returns when it closes.
    virtual void popup(QMenu &menu) = 0;
};

class QtOptionsDialogs : public OptionsDialogs {
public:
    explicit QtOptionsDialogs(QWidget *parent) : m_parent(parent) {}
    std::optional<long> chooseColour(const QString &title, long current) override;
    QString openPicture(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    void popup(QMenu &menu) override;

private:
    QWidget *m_parent;
};
