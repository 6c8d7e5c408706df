// A work item for a command thread. Once a command thread's enqueueCommand() has been called
// with it, the command belongs to that thread, which deletes it after running it, when it
// discards it, or at once when it refuses it.
#ifndef UTILITIES_ANYCOMMAND_H
#define UTILITIES_ANYCOMMAND_H

class AnyCommand {
public:
    virtual ~AnyCommand() {}
    // The work, run on the command thread.
    virtual void execute() = 0;
    // Asks a long execute() to give up early; CommandThread calls it as the command is queued.
    virtual void breakExecution() {}
    // True for a command that a PrioritisedCommandThread runs before its ordinary commands.
    virtual bool isHighPriority() const { return false; }
};

#endif
