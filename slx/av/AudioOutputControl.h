// AudioOutputControl: the loudness of the receiver. Up to four clients (the control task, the MHEG
// client, ...) mute and unmute independently; the sound is silent while any of them mutes and
// comes back at the current volume when the last one unmutes. Decoder 0 plays at the volume,
// decoder 1 (audio description) at the volume plus the AD relative volume, limited to 0..100.
// The DVB audio players start every stream muted and call refreshVolume once it decodes, so a
// stream never sounds before it decodes and a client's mute survives any channel change.
//
// The mutex guards every field; the decoders are called with it held (each takes its own mutex
// inside). Callers: the control task, the MHEG client and the "AudioMonitor" thread.
#ifndef SLX_AV_AUDIOOUTPUTCONTROL_H
#define SLX_AV_AUDIOOUTPUTCONTROL_H

#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnyZazAudioIF.h"
#include "utilities/ZidadMutex.h"

class AudioOutputControl : public AnyAudioOutputControl {
public:
    enum { CLIENTS = 4, MAXIMUM_VOLUME = 100 };

    explicit AudioOutputControl(AnyZazAudioIF& mainAudio);

    // Prepares the mutex; false when it cannot.
    bool initialise() override;
    // The audio-description decoder (the null decoder until then).
    void attachADSupport(AnyZazAudioIF& adAudio) { m_adAudio = &adAudio; }

    int registerClient() override;
    // For ids 0 to 3: records the mute and silences both decoders; other ids change nothing.
    void muteOn(int client) override;
    // For ids 0 to 3 clears the mute; then, when no client mutes any longer, restores both volumes
    // (also for another id).
    void muteOff(int client) override;
    bool isMuted() const override;
    unsigned getVolume() const override;
    // Above 100 is ignored; while muted only the stored value changes.
    void setVolume(unsigned volume) override;
    void refreshVolume() override;
    // Stores the offset and sets decoder 1 to the resulting volume, muted while any client mutes.
    void setADRelativeVolume(int offset) override;
    int getADRelativeVolume() const override;
    // The volume plus the AD relative volume, limited to 0..100.
    unsigned calculateADVolume() const;

private:
    bool isMutedInternal() const;
    unsigned adVolume() const;
    void applyVolumes();

    AnyZazAudioIF& m_mainAudio;
    AnyZazAudioIF* m_adAudio;
    unsigned m_volume;
    int m_adRelativeVolume;
    int m_clientCount;
    bool m_muted[CLIENTS];
    mutable ZidadMutex m_mutex;
};

#endif
