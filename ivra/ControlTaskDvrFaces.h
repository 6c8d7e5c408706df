// ControlTaskDvrFaces: what recording management asks of the control task and of the viewer's
// stream preferences, over the control task and its audio interface: broadcast time, a tuner's
// signal lock, the playback decoders, the event cache, and the audio selector and selection that
// choose a recording's streams, and the subtitle interface's preference that says whether the
// viewer wants subtitles for the hard of hearing. The UI application's resource client is not built: its requests
// do nothing.
#ifndef IVRA_CONTROLTASKDVRFACES_H
#define IVRA_CONTROLTASKDVRFACES_H

#include "dvr/AnyDvrControlTask.h"
#include "dvr/AnyStreamSelectionContext.h"

class AudioIF;
class IVRAControlTask;
class SubtitleIF;

class ControlTaskDvrFaces : public AnyDvrControlTask, public AnyStreamSelectionContext {
public:
    // subtitles: null when the receiver has no subtitle interface (no hard-of-hearing wish then).
    ControlTaskDvrFaces(IVRAControlTask& task, AudioIF* audio, SubtitleIF* subtitles = nullptr)
        : m_task(task), m_audio(audio), m_subtitles(subtitles) {}

    bool isBroadcastTimeKnown() const override;
    DateTime currentUtcTime() const override;
    DateTime localDateTime(DateTime utc) const override;
    bool readSignalLock(unsigned tuner, bool& locked) const override;
    bool allocateDecodersToSource(DecoderSet decoders, ZAZ_DeviceSource source) override;
    void deallocateDecodersFromSource(ZAZ_DeviceSource source) override;
    void requestAudioVideo() override {}
    void releaseAudioVideo() override {}
    void suspendAndClearEventCache() override {}
    void resumeEventCache() override {}

    AudioSelector getAudioSelector() const override;
    Audio::Source getSelectedAudioSource() const override;
    LanguageCode subtitleLanguage() const override;
    bool hardOfHearingSubtitles() const override;

private:
    IVRAControlTask& m_task;
    AudioIF* m_audio;
    SubtitleIF* m_subtitles;
};

#endif
