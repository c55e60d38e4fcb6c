#pragma once

#include "platform/db/DbError.h"

// Message 1106 with the error's number and description, exclamation icon, in front.
void showDbErrorBox(const DbError &error);
