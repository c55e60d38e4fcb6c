#pragma once

#include "library/LibraryDialogs.h"

#include <QList>

#include <optional>

// Answers the file and choice dialogs.
class FakeLibraryDialogs : public LibraryDialogs {
public:
    QString openFile(const FileRequest &r) override
    {
        requests << r;
        return openAnswer;
    }
    QString saveFile(const FileRequest &r) override
    {
        requests << r;
        return saveAnswer;
    }
    std::optional<SortChoice> chooseSortColumn(const QString &prompt, const QString &,
                                               const QStringList &columns) override
    {
        sortPrompt = prompt;
        sortColumns = columns;
        return sortAnswer;
    }

    QString openAnswer, saveAnswer;
    std::optional<SortChoice> sortAnswer;
    QList<FileRequest> requests;
    QString sortPrompt;
    QStringList sortColumns;
};
