#pragma once

// How long a guarded call on a file system that can stall (a song's read, a look at a folder, a
// media file's read) is waited for before it is given up: 10 s unless set.
void setGuardedReadTimeLimit(int ms);
int guardedReadTimeLimit();
