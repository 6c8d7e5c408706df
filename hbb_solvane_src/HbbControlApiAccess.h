// What the media players, the recording and time-shift family and the time provider take from the
// control API, each as a narrow face (tests give doubles), and HbbControlApiAccess, which gives
// all three over the control facade.
#ifndef HBB_SOLVANE_SRC_HBBCONTROLAPIACCESS_H
#define HBB_SOLVANE_SRC_HBBCONTROLAPIACCESS_H

#include "utilities/DateTime.h"

class AnyMediaPlayerInterface;
class AnyTimeoutHandler;
class IVRAControlInterface;
class TimerServicesHandle;

// The media players' host: the broadcast's service status and the media player interface.
class AnyHbbPlayerHost {
public:
    virtual int serviceStatus() = 0;
    // Null while another borrower holds the interface or the control API has none.
    virtual AnyMediaPlayerInterface* requestMediaPlayerInterface() = 0;
    virtual void releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) = 0;
    // The pause between two asks for a service status.
    virtual void sleepMs(unsigned ms) = 0;
    virtual ~AnyHbbPlayerHost() {}
};

// The DVR as the time-shift family drives it, and the control task's one-shot timers.
class AnyHbbDvrAccess {
public:
    virtual bool isSelectedTunerRecording() = 0;
    // In the DVR's units: 1000 is normal speed.
    virtual bool queryPlaybackSpeed(int recordingId, int& speed) = 0;
    virtual bool setPlaybackSpeed(int speed) = 0;
    // Seconds; the second value is the play position.
    virtual bool queryPlaybackPosition(int& first, int& second) = 0;
    virtual bool setPlaybackPosition(int seconds) = 0;
    // The handle belongs to the caller (deleting it cancels the timer); null when none starts.
    virtual TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int delayMs) = 0;
    virtual ~AnyHbbDvrAccess() {}
};

class AnyHbbClock {
public:
    virtual bool isBroadcastTimeKnown() = 0;
    virtual DateTime currentUtc() = 0;
    virtual DateTime localOf(const DateTime& utc) = 0;
    virtual ~AnyHbbClock() {}
};

class HbbControlApiAccess : public AnyHbbPlayerHost, public AnyHbbDvrAccess, public AnyHbbClock {
public:
    explicit HbbControlApiAccess(IVRAControlInterface& control) : m_control(control) {}

    int serviceStatus() override;
    AnyMediaPlayerInterface* requestMediaPlayerInterface() override;
    void releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) override;
    void sleepMs(unsigned ms) override;

    bool isSelectedTunerRecording() override;
    bool queryPlaybackSpeed(int recordingId, int& speed) override;
    bool setPlaybackSpeed(int speed) override;
    bool queryPlaybackPosition(int& first, int& second) override;
    bool setPlaybackPosition(int seconds) override;
    TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int delayMs) override;

    bool isBroadcastTimeKnown() override;
    DateTime currentUtc() override;
    DateTime localOf(const DateTime& utc) override;

private:
    IVRAControlInterface& m_control;
};

#endif
