// Audio (class code 95): the sound of its stream: the broadcast component of the stream's
// service, the audio of its interaction-channel player, or a clip held in memory, which the host
// plays with the stream's looping count and reports ended on its own thread. At most one audio is
// active at a time. Traces "mheg_audio". Engine thread only, except sampleStoppedCallback.
#ifndef MHEG_ENGINE_AUDIO_H
#define MHEG_ENGINE_AUDIO_H

#include "mheg/engine/Visible.h"
#include "slx/core/DIRU_DVBService.h"

#include <atomic>

class Stream;
class Audio;

// One clip handed to the host: its stream and audio (the audio cleared once it has gone, so a
// late clip end is only freed). The host is given the record's id, never its address: a clip
// end that comes after the record was freed finds no record and does nothing.
struct SampleCallbackData {
    unsigned id;
    Stream* stream;
    Audio* audio;
    SampleCallbackData* next;
};

class Audio : public Presentable {
public:
    static Audio* create(int typeCode, AudioClass* definition, Stream* stream);
    ~Audio() override;

    bool activate(bool flag) override;
    bool GetVolume(ObjectReference result) override;
    bool Run() override;
    bool SetVolume(GenericInteger volume) override;
    bool Stop() override;
    void present(bool again) override;
    void hide(bool ended) override;
    void pause(bool on) override;

    int componentTag() const { return m_componentTag; }
    int volume() const { return m_volume; }
    int clipsOutstanding() const { return m_clipsOutstanding.load(); }
    bool isStarted() const { return m_started; }
    bool replacedClip() const { return m_replacedClip.load(); }
    Stream* stream() const { return m_stream; }
    // One clip end handled on the engine thread.
    void audioSampleStopped() {
        if (m_clipsOutstanding.load() > 0) --m_clipsOutstanding;
    }

    // ---- the engine's hooks ----
    static Audio* activeAudio() { return active_audio; }
    static Stream* activeStream();
    static void update();
    static void hideDefault();
    static void restoreDefault(const DIRU_DVBService& service);

    // ---- clip records ----
    static SampleCallbackData* addSampleCallback(Stream* stream, Audio* audio);
    // The clip-ended function handed to the host (its thread), with the record's id.
    static void sampleStoppedCallback(void* id);
    // Engine thread: message 0x50000028 with the record's id; only frees it when counted is set
    // (the clip's audio had replaced it and counted its end at once).
    static void handleSampleStopped(unsigned id, bool counted);
    static void removeSampleCallback(SampleCallbackData* record);
    static void removeSampleCallback(const Stream* stream);
    void disableSampleCallback();
    static void clearSampleCallbacks();
    static unsigned sampleCallbackCount();

    static Audio* active_audio;
    static int current_cpt_tag;
    static SampleCallbackData* first_callback;

private:
    Audio(Group* group, Stream* stream) : Presentable(95, group), m_stream(stream) {}
    bool startAudio();

    int m_componentTag = -1;
    int m_volume = 0;
    std::atomic<bool> m_replacedClip{false};
    std::atomic<int> m_clipsOutstanding{0};
    Stream* m_stream;
    bool m_runningSound = true;
    bool m_started = false;
};

#endif
