#pragma once

#include "platform/db/DbError.h"

#include <QString>

// The tools' database error box: "Error on DB:", a carriage return, the error's number, a
// blank and its description, with the exclamation icon, brought to the foreground.
void ShowDbError(const DbError &error);

// The same box headed "Error on SQL:", for a statement or saved query the database refused.
void ShowSqlError(const DbError &error);

// A Yes/No question with the exclamation icon, brought to the foreground, No the default;
// true for Yes.
bool AskYesNo(const QString &text);
