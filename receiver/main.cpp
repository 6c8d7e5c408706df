// The receiver program: prepares the platform, starts debug support and the test-tool console,
// loads the hardware and software profiles, starts the hardware and the real-time clock, and
// starts the middleware with the test and diagnostics commands. Once start-up has succeeded the
// main thread sleeps for ever, an hour at a time; a start-up that stops ends the program with
// status 0. The UI framework comes up at the end of start-up (thread "UIFrameworkTask"); the UI
// application that would run on it is not part of this build.
#include "receiver/ReceiverProgram.h"
#include "ui_framework_src/UIFrameworkOnlyFactory.h"

int main() { return ReceiverProgram::run(createUIFrameworkOnlyFactory); }
