#include "diagnostics/TestToolOutput.h"

#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <cstdio>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

// Formats a line; with the marker it goes out as a message line, without it directly.
void writeLine(bool withMarker, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (withMarker) {
        trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s", text));
    } else {
        ZIDAD_DebugOut(text, 0);
    }
}

}  // namespace

namespace testtool {

void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(true, format, arguments);
    va_end(arguments);
}

void marker() { trace_output(&s_tracer, 0, 0, 0, trace_string("#*")); }

void direct(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(false, format, arguments);
    va_end(arguments);
}

StandardSettop* setTop() { return solvaneGetGlobalSetTop(); }

IVRAControlTask* controlTask() {
    StandardSettop* root = setTop();
    return root != nullptr ? root->uiControlTask() : nullptr;
}

int intArgument(void* argument) { return argument != nullptr ? *static_cast<int*>(argument) : 0; }

const char* wordArgument(void* argument) {
    if (argument == nullptr) return "";
    const ZIDAD_DebugStringIntParam* words = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    return words->text != nullptr ? words->text : "";
}

}  // namespace testtool
