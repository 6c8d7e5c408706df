// AnyDvrControlTask: what the DVR interface asks of the control task: broadcast time, a tuner's
// signal lock, the decoders of the playback source, the UI application's resource client and the
// event cache. Implemented by the set-top core.
#ifndef DVR_ANYDVRCONTROLTASK_H
#define DVR_ANYDVRCONTROLTASK_H

#include "porting/media/zaz_device_source.h"
#include "slx/core/DecoderSet.h"
#include "utilities/DateTime.h"

class AnyDvrControlTask {
public:
    virtual bool isBroadcastTimeKnown() const = 0;
    virtual DateTime currentUtcTime() const = 0;
    virtual DateTime localDateTime(DateTime utc) const = 0;
    // False when the signal state could not be read; locked tells the lock otherwise.
    virtual bool readSignalLock(unsigned tuner, bool& locked) const = 0;
    virtual bool allocateDecodersToSource(DecoderSet decoders, ZAZ_DeviceSource source) = 0;
    virtual void deallocateDecodersFromSource(ZAZ_DeviceSource source) = 0;
    // The resource client: requestAudio, requestVideo, updateResources; and the release.
    virtual void requestAudioVideo() = 0;
    virtual void releaseAudioVideo() = 0;
    virtual void suspendAndClearEventCache() = 0;
    virtual void resumeEventCache() = 0;
    virtual ~AnyDvrControlTask() {}
};

#endif
