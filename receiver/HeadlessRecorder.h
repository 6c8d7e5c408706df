// HeadlessRecorder: what the UI application's recording screens do, on a receiver that runs
// without one: console commands that start a recording of a channel, stop one, and list the
// recordings of the drive through the control task's recording API.
//   "RECORD <lcn/handle>"  an ordinary recording of the service for an hour from now, by tuner 0
//   "RECSTOP <id>"         stops a running recording
//   "RECLIST"              one line per recording, then "RECLIST end"
// Each answer is a message line ("#*" first). Without the recording API (no drive support) they
// say so and do nothing.
#ifndef RECEIVER_HEADLESSRECORDER_H
#define RECEIVER_HEADLESSRECORDER_H

class HeadlessRecorder {
public:
    // Registers the commands; false when the console refuses one.
    static bool registerCommands();
};

#endif
