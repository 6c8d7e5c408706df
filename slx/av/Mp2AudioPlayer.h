// Mp2AudioPlayer: plays a short MPEG audio clip held in memory on the main audio decoder, taking
// the decoder from broadcast audio through the arbitrator while it plays. When the porting layer
// reports the end, the audio interface hands the decoder back and this player's observers hear
// audioFilePlaybackCompleteEvent.
//
// Every operation except initialise and notifyDeactivate takes the audio mutex; notifyDeactivate
// is called by the arbitrator with it held, and calls the observers then.
#ifndef SLX_AV_MP2AUDIOPLAYER_H
#define SLX_AV_MP2AUDIOPLAYER_H

#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AudioNotifier.h"

#include <memory>

class AnyZazAudioIF;
class AudioArbitrator;
class ZidadMutex;

class Mp2AudioPlayer : public AnyMp2AudioPlayer {
public:
    Mp2AudioPlayer(AnyZazAudioIF& audio, ZidadMutex& audioMutex, AudioArbitrator& arbitrator);

    // The listener of the decoder's clip call-backs (the audio interface).
    void initialise(AnyAudioStatusListener& listener) override { m_listener = &listener; }
    void attach(AnyAudioIFEventsObserver& observer) override;
    void detach(AnyAudioIFEventsObserver& observer) override;
    // Keeps a copy of the clip in place of the previous one; false (the previous one kept) without
    // data, for a length of 0 or less, or when no memory is to be had.
    bool audioFileLoad(const unsigned char* data, long length) override;
    // Takes the decoder from the active player and plays the clip count times (0: until
    // stopped); false without a clip, for a negative count or when the decoder refuses it.
    bool audioFilePlay(int count) override;
    // Only while this player owns the decoder: stops it and gives the decoder back.
    bool audioFileStop(bool playbackEnded) override;
    // Only while this player owns the decoder: pauses (0) or resumes (1) the clip.
    bool freezeAudio(ZAZ_FreezeMode mode) override;
    // With the flag set (the clip ended) the observers hear that playback completed.
    void notifyDeactivate(bool playbackEnded) override;

private:
    Mp2AudioPlayer(const Mp2AudioPlayer&) = delete;
    Mp2AudioPlayer& operator=(const Mp2AudioPlayer&) = delete;

    ZidadMutex& m_audioMutex;
    AudioArbitrator& m_arbitrator;
    AnyZazAudioIF& m_audio;
    AnyAudioStatusListener* m_listener;
    AudioNotifier m_notifier;
    std::unique_ptr<unsigned char[]> m_clip;
    long m_clipLength;
};

#endif
