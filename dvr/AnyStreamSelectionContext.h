// AnyStreamSelectionContext: the viewer's stream preferences that choose the streams of a
// recording the same way a live selection would: the audio selector with its preferences, the
// audio source the viewer selected (the default source, PID 8192, when none) and the subtitle
// language and hard-of-hearing wish. Implemented by the set-top core.
#ifndef DVR_ANYSTREAMSELECTIONCONTEXT_H
#define DVR_ANYSTREAMSELECTIONCONTEXT_H

#include "slx/av/AudioSelector.h"
#include "slx/core/LanguageCode.h"

class AnyStreamSelectionContext {
public:
    // A copy: the audio interface changes its own while this is used.
    virtual AudioSelector getAudioSelector() const = 0;
    virtual Audio::Source getSelectedAudioSource() const = 0;
    virtual LanguageCode subtitleLanguage() const = 0;
    virtual bool hardOfHearingSubtitles() const = 0;
    virtual ~AnyStreamSelectionContext() {}
};

#endif
