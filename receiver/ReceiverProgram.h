// ReceiverProgram: the receiver program's run, with the UI application a program chooses: the
// receiver's own main gives the menu application (which keeps the channel list), a test program
// its own UI (the program then keeps the list). It prepares the
// platform, starts debug support and the test-tool console, loads the hardware and software
// profiles, starts the hardware and the real-time clock, and starts the middleware with the test
// and diagnostics commands. Once start-up has succeeded the calling thread sleeps for ever, an hour
// at a time; a start-up that stops makes run return 0, the program's exit status.
#ifndef RECEIVER_RECEIVERPROGRAM_H
#define RECEIVER_RECEIVERPROGRAM_H

#include "ivra/UIFactory.h"

class ReceiverProgram {
public:
    // Who keeps the channel list: the program itself (HeadlessChannelList: reads the stored list
    // back and stores it after each scan), or the UI application, which makes its own list.
    enum ChannelListKeeper { PROGRAM_KEEPS_CHANNEL_LIST, APPLICATION_KEEPS_CHANNEL_LIST };

    static int run(UIFactoryMaker makeUIFactory, ChannelListKeeper channels = PROGRAM_KEEPS_CHANNEL_LIST);
};

#endif
