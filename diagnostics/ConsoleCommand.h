// ConsoleCommand: one test console command as the diagnostics register it (name, argument kind,
// help text, handler), and the registration of a table of them in order.
#ifndef DIAGNOSTICS_CONSOLECOMMAND_H
#define DIAGNOSTICS_CONSOLECOMMAND_H

#include "utilities/os/zidad_debug.h"

#include <cstddef>

struct ConsoleCommand {
    const char* name;
    ZIDAD_DebugParamType kind;
    const char* help;
    ZIDAD_DebugHandler handler;
};

// Registers the commands in table order; false at the first registration that fails.
template <size_t N>
bool registerConsoleCommands(const ConsoleCommand (&commands)[N]) {
    for (const ConsoleCommand& command : commands) {
        if (!ZIDAD_RegisterCommand(command.name, command.help, command.handler, command.kind)) return false;
    }
    return true;
}

#endif
