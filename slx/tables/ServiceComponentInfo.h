// ServiceComponentInfo: the components presented on one decoder path: the video and PCR PIDs
// (8192 when none) and the audio, subtitle and teletext lists. The service runner fills one
// when it starts components and publishes it when it differs from the last one.
//
// The lists are filled from the audio, subtitle and teletext sources of the current service.
// Those records belong to the audio, video and subtitle control; each offers its PID and
// language (and an audio source its audio type) through the free functions
// componentSourcePid(source), componentSourceLanguage(source) and
// componentSourceAudioType(source), declared beside the record and found by argument-dependent
// lookup, so any array of sources with size() and indexing can be given here.
#ifndef SLX_SERVICECOMPONENTINFO_H
#define SLX_SERVICECOMPONENTINFO_H

#include "slx/tables/MultiLanguageComponent.h"

class ServiceComponentInfo {
public:
    enum : unsigned { NO_PID = 8192, MAXIMUM_SOURCES = 1023 };

    ServiceComponentInfo() : m_videoPid(NO_PID), m_pcrPid(NO_PID) {}
    ~ServiceComponentInfo() { resetAllComponentData(); }

    void setVideoComponentInfo(unsigned pid) { m_videoPid = pid; }
    void setPcrComponentInfo(unsigned pid) { m_pcrPid = pid; }
    // Rebuilds the audio list from 1 to 1023 sources with the given stream type, the source of
    // the selected PID first; 0 or more sources leave it empty.
    template <typename Sources>
    void setAudioComponentInfo(const Sources& sources, unsigned selectedPid, unsigned streamType) {
        if (!prepare(m_audio, static_cast<unsigned>(sources.size()))) return;
        for (unsigned i = 0; i < static_cast<unsigned>(sources.size()); ++i) {
            unsigned pid = componentSourcePid(sources[i]);
            m_audio.addComponentEntry(pid, componentSourceLanguage(sources[i]), streamType, pid == selectedPid,
                                      componentSourceAudioType(sources[i]));
        }
    }
    // The same for subtitles and teletext (audio type 0).
    template <typename Sources>
    void setSubtitlesComponentInfo(const Sources& sources, unsigned selectedPid, unsigned streamType) {
        fill(m_subtitles, sources, selectedPid, streamType);
    }
    template <typename Sources>
    void setTeletextComponentInfo(const Sources& sources, unsigned selectedPid, unsigned streamType) {
        fill(m_teletext, sources, selectedPid, streamType);
    }

    void resetVideoComponent() { m_videoPid = NO_PID; }
    void resetPcrComponent() { m_pcrPid = NO_PID; }
    void resetAudioComponent() { m_audio.resetComponentData(); }
    void resetSubtitlesComponent() { m_subtitles.resetComponentData(); }
    void resetTeletextComponent() { m_teletext.resetComponentData(); }
    void resetAllComponentData();

    unsigned videoComponent() const { return m_videoPid; }
    unsigned pcrComponent() const { return m_pcrPid; }
    const MultiLanguageComponent& audioComponent() const { return m_audio; }
    const MultiLanguageComponent& subtitlesComponent() const { return m_subtitles; }
    const MultiLanguageComponent& teletextComponent() const { return m_teletext; }

    bool operator==(const ServiceComponentInfo& other) const;
    bool operator!=(const ServiceComponentInfo& other) const { return !(*this == other); }

private:
    // Empties the list and makes room for n sources; false (the list left empty) for 0 or more
    // than 1023 of them.
    static bool prepare(MultiLanguageComponent& list, unsigned n) {
        list.resetComponentData();
        if (n == 0 || n > MAXIMUM_SOURCES) return false;
        return list.allocateComponentData(n);
    }
    // Fills a subtitle or teletext list: PID and language of each source, audio type 0.
    template <typename Sources>
    static void fill(MultiLanguageComponent& list, const Sources& sources, unsigned selectedPid, unsigned streamType) {
        if (!prepare(list, static_cast<unsigned>(sources.size()))) return;
        for (unsigned i = 0; i < static_cast<unsigned>(sources.size()); ++i) {
            unsigned pid = componentSourcePid(sources[i]);
            list.addComponentEntry(pid, componentSourceLanguage(sources[i]), streamType, pid == selectedPid, ISO639_AUDIO_UNDEFINED);
        }
    }

    unsigned m_videoPid;
    unsigned m_pcrPid;
    MultiLanguageComponent m_audio;
    MultiLanguageComponent m_subtitles;
    MultiLanguageComponent m_teletext;
};

#endif
