// DvrDefaultComponentMapping: the stream to record for a requested component of a service,
// chosen from its PMT by the receiver's selection rules: the requested stream when the PMT holds
// it, else the first video stream, the audio stream that the viewer's audio preferences and
// selection choose, the audio description in that stream's language, and the subtitle stream of
// the preferred subtitle language. Component types: 1 audio, 2 video, 3 subtitles, 5 audio
// description; any other type maps to nothing.
#ifndef DVR_DVRDEFAULTCOMPONENTMAPPING_H
#define DVR_DVRDEFAULTCOMPONENTMAPPING_H

#include "dvr/AnyDvrComponentMapping.h"
#include "dvr/AnyStreamSelectionContext.h"

class PMT;

class DvrDefaultComponentMapping : public AnyDvrComponentMapping {
public:
    enum : unsigned { AUDIO_DESCRIPTION = 5 };

    DvrDefaultComponentMapping(const PMT& pmt, const AnyStreamSelectionContext& context) : m_pmt(pmt), m_context(context) {}

    bool map(const ServiceComponent& component, DvrStream& stream) const override;

private:
    bool mapVideo(const ServiceComponent& component, DvrStream& stream) const;
    bool mapAudio(const ServiceComponent& component, DvrStream& stream) const;
    bool mapSubtitles(const ServiceComponent& component, DvrStream& stream) const;
    bool mapAudioDescription(DvrStream& stream) const;

    const PMT& m_pmt;
    const AnyStreamSelectionContext& m_context;
};

#endif
