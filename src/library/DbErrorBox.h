#pragma once

#include "platform/db/DbError.h"

// Message 1106 with the error's number and description, exclamation icon, in front; for a
// database whose disk did not answer, the message that says so with its path.
void showDbErrorBox(const DbError &error);
