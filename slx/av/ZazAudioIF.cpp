#include "slx/av/ZazAudioIF.h"

#include "slx/av/AnyAudioStatusListener.h"
#include "slx/av/AnyZazAudioExtension.h"

namespace {

// The stream types: porting-layer type, middleware type, support bit.
struct TypeRow {
    ZAZ_AudioStreamType porting;
    AudioStreamType type;
    unsigned bit;
};

const TypeRow kTypes[] = {
    {ZAZ_AUDIO_MPEG, AudioStreamTypes::MPEG, 0x001},
    {ZAZ_AUDIO_AC3, AudioStreamTypes::AC3, 0x010},
    {ZAZ_AUDIO_EAC3, AudioStreamTypes::EAC3, 0x020},
    {ZAZ_AUDIO_AAC, AudioStreamTypes::AAC_LATM, 0x040},
    {ZAZ_AUDIO_HE_AAC, AudioStreamTypes::HE_AAC_LATM, 0x080},
    {ZAZ_AUDIO_HE_AAC, AudioStreamTypes::HE_AAC_LATM_L2, 0x080},
    {ZAZ_AUDIO_HE_AAC, AudioStreamTypes::HE_AAC_LATM_L3, 0x080},
    {ZAZ_AUDIO_HE_AAC, AudioStreamTypes::HE_AAC_LATM_L4, 0x080},
    {ZAZ_AUDIO_HE_AAC, AudioStreamTypes::HE_AAC_LATM_L5, 0x080},
    {ZAZ_AUDIO_HE_AAC_ADTS, AudioStreamTypes::HE_AAC_ADTS, 0x100},
    {ZAZ_AUDIO_AAC_ADTS, AudioStreamTypes::AAC_ADTS, 0x200},
};

// The countries whose decoders are told about HE-AAC level 2: Denmark, Finland, Norway, Sweden.
bool needsHeAacLevel2(CountryCode country) { return country == 2 || country == 3 || country == 8 || country == 12; }

}  // namespace

ZazAudioIF::ZazAudioIF()
    : m_handle(nullptr),
      m_decoder(0),
      m_pauseMode(ZAZ_PLAY_NORMAL_SPEED),
      m_channelMode(1),
      m_deviceSource(NO_DEVICE_SOURCE),
      m_deviceSourceSet(false),
      m_supportedTypes(0),
      m_country(CountryIF::OTHER) {
    for (AnyZazAudioExtension*& extension : m_extensions) extension = nullptr;
}

ZazAudioIF::~ZazAudioIF() {}

ZAZ_AudioStreamType ZazAudioIF::portingStreamType(AudioStreamType type) {
    for (const TypeRow& row : kTypes) {
        if (row.type == type) return row.porting;
    }
    return ZAZ_AUDIO_MPEG;
}

AudioStreamType ZazAudioIF::streamTypeOfPorting(ZAZ_AudioStreamType type) {
    static const AudioStreamType kBack[] = {AudioStreamTypes::MPEG,     AudioStreamTypes::AC3,         AudioStreamTypes::EAC3,
                                            AudioStreamTypes::AAC_LATM, AudioStreamTypes::HE_AAC_LATM, AudioStreamTypes::HE_AAC_ADTS,
                                            AudioStreamTypes::MPEG,     AudioStreamTypes::AAC_ADTS};
    return type < 8 ? kBack[type] : AudioStreamTypes::MPEG;
}

uint32_t ZazAudioIF::portingChannelMode(AudioChannelMode mode) {
    switch (mode) {
    case AUDIO_MODE_FIRST_CHANNEL: return 2;
    case AUDIO_MODE_SECOND_CHANNEL: return 3;
    case AUDIO_MODE_STEREO: return 1;
    default: return 0;
    }
}

bool ZazAudioIF::initialise(unsigned decoder) {
    m_decoder = decoder;
    if (!m_mutex.initialise()) return false;
    if (ZAZ_AudioInit(&m_decoder) != 1) return false;
    for (const TypeRow& row : kTypes) {
        if (ZAZ_IsAudioStreamTypeSupported(row.porting)) m_supportedTypes |= row.bit;
    }
    return true;
}

bool ZazAudioIF::open() {
    {
        ZidadMutexLock lock(m_mutex);
        if (m_handle != nullptr) return false;
        ZAZ_AudioOpenParams params = {m_decoder, 1};
        m_handle = ZAZ_AudioOpen(&params);
        if (m_handle == nullptr) return false;
    }
    tellExtensions();
    return true;
}

void ZazAudioIF::close() {
    {
        ZidadMutexLock lock(m_mutex);
        if (m_handle == nullptr) return;
        ZAZ_AudioClose(m_handle);
        m_handle = nullptr;
    }
    tellExtensions();
}

// The extensions keep the mutex and the handle; they take the mutex only around their own
// porting-layer calls, so this runs without it.
void ZazAudioIF::tellExtensions() {
    for (AnyZazAudioExtension* extension : m_extensions) {
        if (extension != nullptr) extension->setAudioContext(m_mutex, m_handle);
    }
}

// The porting layer has no mute flag: a muted decoder is set to volume 0, which it silences.
void ZazAudioIF::setVolume(unsigned volume, bool mute) {
    ZidadMutexLock lock(m_mutex);
    ZAZ_AudioVolume(m_handle, mute ? 0 : static_cast<int>(volume));
}

void ZazAudioIF::setDeviceSource(ZAZ_DeviceSource source) {
    ZidadMutexLock lock(m_mutex);
    if (!m_deviceSourceSet || source != m_deviceSource) ZAZ_AudioSelectSource(m_handle, source);
    m_deviceSource = source;
    m_deviceSourceSet = true;
}

bool ZazAudioIF::audioPause(ZAZ_FreezeMode mode) {
    ZidadMutexLock lock(m_mutex);
    if (mode == m_pauseMode) return false;
    m_pauseMode = mode;
    return ZAZ_AudioPause(m_handle, mode) == 1;
}

bool ZazAudioIF::audioStop() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_AudioStop(m_handle) == 1;
}

bool ZazAudioIF::audioStart(unsigned pid, AnyAudioStatusListener& listener, AudioStreamType type, bool heAacLevel2) {
    ZidadMutexLock lock(m_mutex);
    ZAZ_SetAudioStreamHeAACL2Status(needsHeAacLevel2(m_country) && heAacLevel2 ? 1 : 0);
    return ZAZ_AudioStart(m_handle, pid, &listener, audioDecodingPlayableCallback, portingStreamType(type)) == 1;
}

bool ZazAudioIF::setAudioChannelMode(AudioChannelMode mode) {
    ZidadMutexLock lock(m_mutex);
    uint32_t porting = portingChannelMode(mode);
    if (porting == m_channelMode) return true;
    if (ZAZ_SetAudioChannelMode(m_handle, porting) != 1) return false;
    m_channelMode = porting;
    return true;
}

// A closed decoder has no layout to report.
bool ZazAudioIF::getAudioChannelInfo(AudioChannelInfo& info) {
    ZidadMutexLock lock(m_mutex);
    if (m_handle == nullptr) return false;
    uint32_t value = 0;
    if (ZAZ_GetAudioChannelInfo(m_handle, &value) != 1) return false;
    info = value > AUDIO_CHANNELS_OTHER ? AUDIO_CHANNELS_OTHER : value;
    return true;
}

AudioStreamType ZazAudioIF::getAudioStreamType() {
    if (m_handle == nullptr) return AudioStreamTypes::MPEG;
    return streamTypeOfPorting(ZAZ_GetAudioStreamType(m_handle));
}

bool ZazAudioIF::isAudioStreamTypeSupported(AudioStreamType type) {
    for (const TypeRow& row : kTypes) {
        if (row.type == type) return (m_supportedTypes & row.bit) != 0;
    }
    return false;
}

bool ZazAudioIF::audioFileLoad(const unsigned char* data, long length) {
    ZidadMutexLock lock(m_mutex);
    if (length < 0) return false;
    return ZAZ_AudioFileLoad(m_handle, data, static_cast<unsigned>(length)) == 1;
}

bool ZazAudioIF::audioPlaySample(unsigned count, AnyAudioStatusListener& listener) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_AudioPlaySample(m_handle, count, &listener, audioPlayCompleteCallback) == 1;
}

// The porting layer's beep takes no numbers and produces nothing.
void ZazAudioIF::playBeep(unsigned, unsigned, unsigned) {
    ZidadMutexLock lock(m_mutex);
    ZAZ_AudioPlayBeep(m_handle);
}

void ZazAudioIF::registerExtension(AnyZazAudioExtension& extension) {
    for (AnyZazAudioExtension*& slot : m_extensions) {
        if (slot == nullptr) {
            slot = &extension;
            extension.setAudioContext(m_mutex, m_handle);
            return;
        }
    }
}

void ZazAudioIF::deRegisterExtension(AnyZazAudioExtension& extension) {
    for (AnyZazAudioExtension*& slot : m_extensions) {
        if (slot == &extension) {
            slot = nullptr;
            return;
        }
    }
}

void ZazAudioIF::setVolumeCorrection(char correction) { ZAZ_AudioVolumeCorrection(correction); }

void ZazAudioIF::audioDecodingPlayableCallback(void* listener, ZAZ_AudioStatus status, uint32_t, uint32_t) {
    if (listener != nullptr) static_cast<AnyAudioStatusListener*>(listener)->audioStatus(status);
}

void ZazAudioIF::audioPlayCompleteCallback(void* listener) {
    if (listener != nullptr) static_cast<AnyAudioStatusListener*>(listener)->playbackComplete();
}
