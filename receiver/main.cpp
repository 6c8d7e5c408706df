// The receiver program: prepares the platform, starts debug support and the test-tool console,
// loads the hardware and software profiles, starts the hardware and the real-time clock, and
// starts the middleware with the test and diagnostics commands. Once start-up has succeeded the
// main thread sleeps for ever, an hour at a time; a start-up that stops ends the program with
// status 0. The menu application (DemoApp, made by the CustomUIFactory that createUIFactory
// installs) comes up at the end of start-up on the UI thread and keeps the channel list.
#include "app/CustomUIFactory.h"
#include "receiver/ReceiverProgram.h"
#include "utilities/GlibTsanSuppressions.h"

int main() { return ReceiverProgram::run(createUIFactory, ReceiverProgram::APPLICATION_KEEPS_CHANNEL_LIST); }
