#pragma once

#include "platform/db/DbError.h"

#include <QString>

#include <functional>

class QFile;

// Creating a song database file from the template without ever leaving the chosen name
// empty: the template is copied to a temporary file in the target folder, an existing file
// of that name then goes to the trash, and the copy is renamed into place.
class DatabaseFile {
public:
    // Writes the template's bytes into the open `target`; false (and `error`) on failure.
    using CopyFunction =
        std::function<bool(const QString &templatePath, QFile &target, DbError &error)>;

    DatabaseFile();
    // Replaces the copying step (tests make it fail).
    void setCopyFunction(CopyFunction copy) { m_copy = std::move(copy); }

    // The template's length; 0 when it is missing.
    static qint64 templateLength(const QString &templatePath);

    // Creates `target` from the template. On failure nothing has changed: an existing file of
    // that name is still in place and no temporary file is left.
    DbError create(const QString &templatePath, const QString &target);

private:
    CopyFunction m_copy;
};
