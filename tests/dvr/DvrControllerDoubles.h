// What the DVR controller is built over in the tests: the main audio path on a decoder that
// plays nothing, a system time clock, a video path that takes every start, and the control
// task's face with a settable time and signal lock.
#ifndef TESTS_DVR_DVRCONTROLLERDOUBLES_H
#define TESTS_DVR_DVRCONTROLLERDOUBLES_H

#include "dvr/AnyDvrControlTask.h"
#include "ivra/AbsentVideoClient.h"
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/DvbAudioPlayer.h"
#include "slx/av/Mp2AudioPlayer.h"
#include "slx/av/NullZazAudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "utilities/AnyCallbackMonitor.h"
#include "utilities/QuoltTimer.h"

namespace dvrdoubles {

class QuietMonitor : public AnyCallbackMonitor {
public:
    bool run() override { return true; }
    void stop() override {}
    bool signalCallback(const ZIDAD_Message&) override { return true; }
};

// A video path that takes every start.
class Video : public AbsentVideoClient {
public:
    bool setTransportStreamSource(DecoderSet, ZAZ_DeviceSource) override { return true; }
    bool startDVBVideo(DecoderSet, unsigned, unsigned) override { return true; }
    bool stopVideo(DecoderSet) override { return true; }
    bool showVideo(DecoderSet) override { return true; }
    bool hideVideo(DecoderSet) override { return true; }
};

class ControlTask : public AnyDvrControlTask {
public:
    bool isBroadcastTimeKnown() const override { return true; }
    DateTime currentUtcTime() const override { return now; }
    DateTime localDateTime(DateTime utc) const override { return utc; }
    bool readSignalLock(unsigned, bool& isLocked) const override {
        isLocked = locked;
        return readable;
    }
    bool allocateDecodersToSource(DecoderSet, ZAZ_DeviceSource) override { return true; }
    void deallocateDecodersFromSource(ZAZ_DeviceSource) override {}
    void requestAudioVideo() override {}
    void releaseAudioVideo() override { ++releases; }
    void suspendAndClearEventCache() override {}
    void resumeEventCache() override {}
    DateTime now = DateTime(2014, 2, 14, 20, 30, 5);
    bool locked = true;
    bool readable = true;
    int releases = 0;
};

// The audio path, the clock and the video path of a controller.
struct AvPath {
    AvPath()
        : output(decoder), mainPlayer(decoder, arbitrator, output), clipPlayer(decoder, audioMutex, arbitrator),
          audio(decoder, audioMutex, arbitrator, monitor, output, mainPlayer, clipPlayer), clock(0) {}
    bool initialise() { return QuoltTimerInitialise() && audioMutex.initialise() && clock.initialise(); }

    NullZazAudioIF decoder;
    ZidadMutex audioMutex;
    AudioArbitrator arbitrator;
    AudioOutputControl output;
    DvbAudioPlayer mainPlayer;
    Mp2AudioPlayer clipPlayer;
    QuietMonitor monitor;
    AudioIF audio;
    SystemTimeClockIF clock;
    Video video;
};

}  // namespace dvrdoubles

#endif
