// ControlInterfaceSubtitleAudioControl: the subtitle and audio choices over the control API
// facade, which must outlive it.
#ifndef APP_CONTROLINTERFACESUBTITLEAUDIOCONTROL_H
#define APP_CONTROLINTERFACESUBTITLEAUDIOCONTROL_H

#include "app/AnySubtitleAudioControl.h"

class IVRAControlInterface;

class ControlInterfaceSubtitleAudioControl : public AnySubtitleAudioControl {
public:
    explicit ControlInterfaceSubtitleAudioControl(IVRAControlInterface& control) : m_control(control) {}
    bool getAvailableSubtitleSources(ArrayOfSubtitleSource& sources) override;
    bool showSubtitles(const SubtitleSource& source) override;
    bool hideSubtitles() override;
    void getAvailableAudioSources(ArrayOfAudioSource& sources) override;
    bool selectAudioSource(const Audio::Source& source) override;

private:
    IVRAControlInterface& m_control;
};

#endif
