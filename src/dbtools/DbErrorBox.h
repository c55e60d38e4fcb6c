#pragma once

#include "platform/db/DbError.h"

// The tools' database error box: "Error on DB:", a carriage return, the error's number, a
// blank and its description, with the exclamation icon, brought to the foreground.
void ShowDbError(const DbError &error);
