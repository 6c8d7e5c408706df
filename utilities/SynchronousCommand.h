// Running a command on a command thread and waiting for it.
#ifndef UTILITIES_SYNCHRONOUSCOMMAND_H
#define UTILITIES_SYNCHRONOUSCOMMAND_H

#include "utilities/AnyCommandThread.h"

// Queues cmd on thread and waits until it has run or been discarded; true when cmd's execute()
// ran. cmd always ends deleted by this function, never by the thread. Must not be called on
// the command thread it targets.
bool doSyncCommand(AnyCommandThread& thread, AnyCommand* cmd);

#endif
