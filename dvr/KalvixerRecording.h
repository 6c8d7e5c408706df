// KalvixerRecording: one recording started through the DVR test tool, as the recordings register
// keeps it for the test protocol: its state, the porting layer's recording handle, copies of its
// descriptor and record parameters, the tuner, the timeslip size and the channel number.
#ifndef DVR_KALVIXERRECORDING_H
#define DVR_KALVIXERRECORDING_H

#include "porting/media/dorevo.h"
#include "porting/media/zaz_device_source.h"
#include "utilities/UString.h"

class KalvixerRecording {
public:
    // Stored as an int: a state read back may hold any value (its text is then "start failed").
    enum KalvixorRecordingState : int { RECORD_START_FAILED = 0, RECORD_STOP_FAILED = 1, RECORD_STARTED = 2, RECORD_STOPPED = 3 };

    // A record with everything empty (start failed).
    KalvixerRecording();
    // Copies the values (params may be null: no streams); "started" with a handle, else "start
    // failed".
    KalvixerRecording(DOREVO_RecordingHandle handle, const DOREVO_RecordingDescriptor& descriptor, ZAZ_DeviceSource source,
                      const DOREVO_RecordParams* params, unsigned timeslip, int channelNumber);

    DOREVO_RecordingHandle getHandle() const { return m_handle; }
    ZAZ_DeviceSource getTunerId() const { return m_source; }
    unsigned getTimeslip() const { return m_timeslip; }
    const DOREVO_RecordingDescriptor& getDescriptor() const { return m_descriptor; }
    const DOREVO_RecordParams& getRecordParams() const { return m_params; }
    int getChannelNumber() const { return m_channel; }
    KalvixorRecordingState getStatus() const { return m_state; }
    // "RECORD_STARTED", "RECORD_STOPPED", "RECORD_STOP_FAILED", else "RECORD_START_FAILED".
    UString getStateUString() const;
    // The same as a C string.
    const char* stateText() const;

    void setState(KalvixorRecordingState state) { m_state = state; }
    // Stopped when the stop succeeded, else stop failed.
    void processStopRecord(bool stopped) { m_state = stopped ? RECORD_STOPPED : RECORD_STOP_FAILED; }

private:
    KalvixorRecordingState m_state;
    DOREVO_RecordingHandle m_handle;
    DOREVO_RecordingDescriptor m_descriptor;
    ZAZ_DeviceSource m_source;
    DOREVO_RecordParams m_params;
    unsigned m_timeslip;
    int m_channel;
};

#endif
