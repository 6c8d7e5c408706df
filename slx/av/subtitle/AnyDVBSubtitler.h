// AnyDVBSubtitler: the DVB subtitle decoder as the subtitle interface drives it: start and stop
// the decoding of one stream, show it on an OSD proxy or hide it, follow a transport-stream
// source, suspend and resume as a whole.
#ifndef SLX_AV_SUBTITLE_ANYDVBSUBTITLER_H
#define SLX_AV_SUBTITLE_ANYDVBSUBTITLER_H

#include "porting/media/zaz_device_source.h"

class AnyWSSUpdater;
class OSDProxy;
class SolvaneIcsDecryptionData;
class SystemTimeClockIF;

class AnyDVBSubtitler {
public:
    virtual ~AnyDVBSubtitler() {}
    // Captures and decodes the PID's subtitles of the two pages; false when no capture starts.
    virtual bool start(unsigned pid, unsigned short compositionPageId, unsigned short ancillaryPageId,
                       const SolvaneIcsDecryptionData* decryption) = 0;
    virtual void stop() = 0;
    // Blocks until the renderer has taken the proxy (or let it go); false while suspended.
    virtual bool show(OSDProxy* proxy) = 0;
    virtual bool hide() = 0;
    virtual bool selectSource(ZAZ_DeviceSource source) = 0;
    virtual void lifecycleSuspendAction() = 0;
    virtual void lifecycleResumeAction() = 0;
    virtual bool initialise(AnyWSSUpdater* updater, SystemTimeClockIF* clock, bool large) = 0;
    virtual void suspend(bool stopRenderer) = 0;
    virtual void resume(bool restartRenderer) = 0;
};

#endif
