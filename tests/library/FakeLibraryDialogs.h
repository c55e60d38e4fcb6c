/*
 * Stands in for the file, sort-column and text-input dialogs: each call is recorded and answered
 * from fields the test sets beforehand. openFile and saveFile both append to requests, so the list
 * keeps the order of the calls. inputText hands out its answers in turn and returns nullopt, as
 * Cancel, once they run out. Before answering it runs whileAsked, so a test can act while the box
 * would be open.
 */
#pragma once

#include "library/LibraryDialogs.h"

#include <QList>

#include <functional>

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

    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override
    {
        inputs << Input{prompt, title, defaultText};
        if (whileAsked)
            whileAsked();
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
    }
    struct Input {
        QString prompt, title, defaultText;
    };

    QList<std::optional<QString>> inputAnswers; // taken in turn; then cancelled
    QList<Input> inputs;
    std::function<void()> whileAsked; // runs while the input box is open
    QString openAnswer, saveAnswer;
    // Left empty, it answers as a cancelled choice.
    std::optional<SortChoice> sortAnswer;
    QList<FileRequest> requests;
    QString sortPrompt;
    QStringList sortColumns;
};
