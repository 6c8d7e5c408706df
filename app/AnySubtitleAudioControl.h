// AnySubtitleAudioControl: what the subtitle and audio choices need of the middleware: the
// current service's subtitle and audio sources (the selected one marked) and their selection.
// ControlInterfaceSubtitleAudioControl gives it over the control API.
#ifndef APP_ANYSUBTITLEAUDIOCONTROL_H
#define APP_ANYSUBTITLEAUDIOCONTROL_H

#include "slx/av/AudioSource.h"
#include "slx/av/SubtitleSource.h"

class AnySubtitleAudioControl {
public:
    virtual ~AnySubtitleAudioControl() {}
    virtual bool getAvailableSubtitleSources(ArrayOfSubtitleSource& sources) = 0;
    // Selects the source and switches subtitles on.
    virtual bool showSubtitles(const SubtitleSource& source) = 0;
    virtual bool hideSubtitles() = 0;
    virtual void getAvailableAudioSources(ArrayOfAudioSource& sources) = 0;
    virtual bool selectAudioSource(const Audio::Source& source) = 0;
};

#endif
