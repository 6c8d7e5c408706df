/*
 * Answers recording management by forwarding to the control task, the audio interface and the
 * subtitle interface, and keeps no state of its own beyond those links. Time, signal and decoder
 * requests go straight to the task, which must outlive this object. Stream choices are returned by
 * value, so a caller holds its own selector.
 */
#include "ivra/ControlTaskDvrFaces.h"

#include "ivra/IVRAControlTask.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SubtitleIF.h"

bool ControlTaskDvrFaces::isBroadcastTimeKnown() const { return m_task.isBroadcastTimeKnown(); }

DateTime ControlTaskDvrFaces::currentUtcTime() const { return m_task.getCurrentDateTime(); }

DateTime ControlTaskDvrFaces::localDateTime(DateTime utc) const { return m_task.localDateTime(utc, nullptr); }

// The signal record's second word tells whether the tuner holds a signal.
bool ControlTaskDvrFaces::readSignalLock(unsigned tuner, bool& locked) const {
    ZAZ_SignalParams signal{};
    // On failure locked keeps whatever the caller had in it, so it may be read only after a true
    // return.
    if (!m_task.getSignalParameters(signal, static_cast<int>(tuner))) return false;
    locked = signal.strength != 0;
    return true;
}

bool ControlTaskDvrFaces::allocateDecodersToSource(DecoderSet decoders, ZAZ_DeviceSource source) {
    return m_task.allocateDecodersToSource(decoders, source);
}

void ControlTaskDvrFaces::deallocateDecodersFromSource(ZAZ_DeviceSource source) { m_task.deallocateDecodersFromSource(source); }

AudioSelector ControlTaskDvrFaces::getAudioSelector() const {
    AudioSelector selector;
    // Without an audio interface the caller gets the selector as its default constructor leaves
    // it.
    if (m_audio != nullptr) m_audio->getAudioSelectorCopy(selector);
    return selector;
}

Audio::Source ControlTaskDvrFaces::getSelectedAudioSource() const {
    Audio::Source source;
    if (m_audio != nullptr) m_audio->getSelectedSource(source);
    return source;
}

LanguageCode ControlTaskDvrFaces::subtitleLanguage() const { return m_task.subtitleLanguagePreference(); }

// The viewer's wish is the weight the subtitle preference gives content for the hard of hearing.
bool ControlTaskDvrFaces::hardOfHearingSubtitles() const {
    if (m_subtitles == nullptr) return false;
    SubtitleSelector selector;
    m_subtitles->getSubtitleSelectorCopy(selector);
    // A weight of 0 counts as no wish; 1 is already enough.
    return selector.getPreference().hardOfHearingContent > 0;
}
