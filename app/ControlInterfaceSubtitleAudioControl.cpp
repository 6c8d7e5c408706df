#include "app/ControlInterfaceSubtitleAudioControl.h"

#include "ivra/IVRAControlInterface.h"

bool ControlInterfaceSubtitleAudioControl::getAvailableSubtitleSources(ArrayOfSubtitleSource& sources) { return m_control.getAvailableSubtitleSources(sources); }

bool ControlInterfaceSubtitleAudioControl::showSubtitles(const SubtitleSource& source) {
    if (!m_control.selectSubtitleSource(source)) return false;
    return m_control.subtitlesOn();
}

bool ControlInterfaceSubtitleAudioControl::hideSubtitles() { return m_control.subtitlesOff(); }

void ControlInterfaceSubtitleAudioControl::getAvailableAudioSources(ArrayOfAudioSource& sources) { m_control.getAvailableAudioSources(sources); }

bool ControlInterfaceSubtitleAudioControl::selectAudioSource(const Audio::Source& source) { return m_control.selectAudioSource(source); }
