#include "dvr/KalvixerRecording.h"

#include <cstring>

KalvixerRecording::KalvixerRecording() : m_state(RECORD_START_FAILED), m_handle(nullptr), m_source(0), m_timeslip(0), m_channel(-1) {
    std::memset(&m_descriptor, 0, sizeof m_descriptor);
    std::memset(&m_params, 0, sizeof m_params);
}

KalvixerRecording::KalvixerRecording(DOREVO_RecordingHandle handle, const DOREVO_RecordingDescriptor& descriptor,
                                     ZAZ_DeviceSource source, const DOREVO_RecordParams* params, unsigned timeslip, int channelNumber)
    : KalvixerRecording() {
    m_state = handle != nullptr ? RECORD_STARTED : RECORD_START_FAILED;
    m_handle = handle;
    m_descriptor = descriptor;
    m_source = source;
    if (params != nullptr) m_params = *params;
    m_timeslip = timeslip;
    m_channel = channelNumber;
}

const char* KalvixerRecording::stateText() const {
    switch (m_state) {
    case RECORD_STARTED: return "RECORD_STARTED";
    case RECORD_STOPPED: return "RECORD_STOPPED";
    case RECORD_STOP_FAILED: return "RECORD_STOP_FAILED";
    default: return "RECORD_START_FAILED";
    }
}

UString KalvixerRecording::getStateUString() const { return UString(stateText()); }
