#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The library window's file and choice dialogs, behind one interface so tests answer them.
class LibraryDialogs {
public:
    struct FileRequest {
        QString title;
        QString folder; // where the dialog starts
        QString filter; // "Zelvio song database (*.zdb)"
        QString defaultSuffix;
        QString proposedName;         // the file name offered first (save dialog)
        bool confirmOverwrite = true; // the save dialog asks before a file is replaced
    };
    struct SortChoice {
        QString column;
        bool descending = false;
    };

    virtual ~LibraryDialogs() = default;
    // The chosen file, "" when cancelled. The save dialog asks before replacing a file.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;
    // One of `columns`, with a "descending" box; nothing when cancelled.
    virtual std::optional<SortChoice> chooseSortColumn(const QString &prompt,
                                                       const QString &descendingLabel,
                                                       const QStringList &columns) = 0;
    // A line of text; nothing when cancelled.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &defaultText) = 0;
};

// The real dialogs.
class QtLibraryDialogs : public LibraryDialogs {
public:
    explicit QtLibraryDialogs(QWidget *parent) : m_parent(parent) {}
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    std::optional<SortChoice> chooseSortColumn(const QString &prompt,
                                               const QString &descendingLabel,
                                               const QStringList &columns) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;

private:
    QWidget *m_parent;
};
