// FunctionCommand: a command that runs a function, for a caller that queues one piece of work on
// a command thread.
#ifndef UTILITIES_FUNCTIONCOMMAND_H
#define UTILITIES_FUNCTIONCOMMAND_H

#include "utilities/AnyCommand.h"

#include <functional>
#include <utility>

class FunctionCommand : public AnyCommand {
public:
    explicit FunctionCommand(std::function<void()> f) : m_f(std::move(f)) {}
    void execute() override { m_f(); }

private:
    std::function<void()> m_f;
};

#endif
