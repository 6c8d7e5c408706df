// The control task's audio, subtitle and teletext operations. The task chooses no stream itself:
// the audio interface, the subtitle interface and client, the teletext interface and the audio
// output control hold the streams, selectors and weights. The task decides which of them is asked,
// builds the preference records, restarts the current service after a changed preference or
// source, and tells the MHEG client which changes it must know of.
//
// Everything runs on the caller's thread. Only the availability queries take the task mutex; the
// restart waits for room in the main supervisor's queue and is never made under the task mutex.
#include "ivra/IVRAControlTask.h"

#include "slx/av/AnySubtitleControl.h"
#include "ivra/AnyUIAppClient.h"
#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioPreferences.h"
#include "slx/selection/AnyMHEGClient.h"
#include "slx/selection/ServiceSupervisor.h"
#include "utilities/AppNotify.h"

// ---- Applying a change ----

ServiceSupervisor* IVRAControlTask::mainSupervisorObject() const {
    // Compares the supervisor interface pointer with each concrete supervisor the task holds, so
    // the caller gets the ServiceSupervisor itself without a downcast. If there is no main
    // supervisor, or it is not among m_supervisors, the result is null.
    AnyServiceSupervisor* main = mainServiceSupervisor();
    for (ServiceSupervisor* supervisor : m_supervisors) {
        if (supervisor == main) return supervisor;
    }
    return nullptr;
}

// Callers hand over the new preference or source first and call this last, so the restarted
// service runs with the change in place. The two steps are independent: without a main supervisor
// the MHEG client is still told to reselect its streams. The restart's result is dropped, so
// callers report only whether their own change was taken.
void IVRAControlTask::applyAndRestart() {
    if (AnyServiceSupervisor* supervisor = mainServiceSupervisor()) supervisor->restartCurrent(false);
    if (m_mheg != nullptr) m_mheg->mediaPlayerReselectStreams();
}

// ---- Audio ----

bool IVRAControlTask::selectAudioPid(int pid, AudioStreamType type) {
    AudioIF* audio = m_collaborators.audio;
    // The source has to be accepted before the stream is started; a refusal returns false and no
    // start is attempted. The source is always the currently selected tuner, so one set earlier
    // through selectAudioDeviceSource is replaced here.
    if (audio == nullptr || !audio->setTransportStreamSource(static_cast<ZAZ_DeviceSource>(m_selectedTuner.load()))) return false;
    return audio->startDVBAudio(static_cast<unsigned>(pid), type, nullptr);
}

bool IVRAControlTask::deselectAudioPid() { return m_collaborators.audio != nullptr && m_collaborators.audio->stopAudio(true); }

bool IVRAControlTask::freezeAudio(ZAZ_FreezeMode mode) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getMp2AudioPlayer().freezeAudio(mode);
}

bool IVRAControlTask::selectAudioDeviceSource(ZAZ_DeviceSource source) {
    AudioIF* audio = m_collaborators.audio;
    if (audio == nullptr) return false;
    // The running audio is stopped before its source changes, and the result of the stop is
    // ignored. No new stream is requested here; the return value speaks only for the source
    // change.
    audio->stopAudio(true);
    return audio->setTransportStreamSource(source);
}

void IVRAControlTask::getAvailableAudioSources(ArrayOfAudioSource& sources) {
    AudioIF* audio = m_collaborators.audio;
    if (audio == nullptr) return;
    audio->getAvailableSources(sources);
    Audio::Source selected = audio->getSelectedSource();
    // Each entry's flag is overwritten, whatever the interface put there. If no entry equals the
    // selected source, all flags end up false; if two entries are equal to it, both are marked.
    for (unsigned i = 0; i < sources.size(); ++i) sources[i].selected = sources[i] == selected;
}

bool IVRAControlTask::selectAudioSource(const Audio::Source& source) {
    if (m_collaborators.audio == nullptr) return false;
    bool result = m_collaborators.audio->selectSource(source);
    // The restart runs even when the interface refused the source; the caller still gets the
    // refusal as the return value. Only a missing audio interface skips the restart.
    applyAndRestart();
    return result;
}

void IVRAControlTask::setAudioPreference(const Audio::Preferences& preferences) {
    if (m_collaborators.audio == nullptr) return;
    m_collaborators.audio->setPreference(preferences);
    applyAndRestart();
}

void IVRAControlTask::getAudioPreference(Audio::Preferences& preferences) {
    // Without an audio interface the caller's record keeps the values it came in with, and nothing
    // reports that.
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getPreference(preferences);
}

void IVRAControlTask::setPreferredAudioLanguage(const LanguageCode& language) {
    // Unlike setAudioPreference, this passes the language on without restarting the service or
    // telling the MHEG client.
    if (m_collaborators.audio != nullptr) m_collaborators.audio->setPreferredAudioLanguage(language);
}

// The service list of this build keeps no audio choice with a service.
bool IVRAControlTask::setServiceSelectedAudioSource(int, const Audio::Source&) { return false; }

bool IVRAControlTask::getSelectedAudioChannelInfo(AudioChannelInfo& info) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getSelectedAudioChannelInfo(info);
}

bool IVRAControlTask::getAudioChannelInfo(AudioChannelInfo& info) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getAudioChannelInfo(info);
}

bool IVRAControlTask::getAudioStreamType(AudioStreamType& type) {
    return m_collaborators.audio != nullptr && m_collaborators.audio->getAudioStreamType(type);
}

bool IVRAControlTask::setAudioChannelMode(AudioChannelMode mode) {
    if (m_collaborators.audio != nullptr) m_collaborators.audio->setAudioChannelMode(mode);
    return true;
}

bool IVRAControlTask::getAudioChannelMode(AudioChannelMode& mode) {
    // The return value is true with or without an audio interface. Without one, mode is not
    // written, so the caller should give it a sensible value beforehand.
    if (m_collaborators.audio != nullptr) mode = m_collaborators.audio->getAudioChannelMode();
    return true;
}

// ---- Audio description ----

void IVRAControlTask::setPreferredADLanguage(const LanguageCode& language) {
    if (m_collaborators.audio == nullptr) return;
    // The record is built from the language alone; nothing is read from the present audio
    // description preference or carried over from it.
    Audio::Preferences preferences(language);
    m_collaborators.audio->setADPreference(preferences);
    applyAndRestart();
}

bool IVRAControlTask::selectADSource(const Audio::Source& source) {
    // No restart follows, unlike selectAudioSource: the choice goes to the audio interface and its
    // answer comes straight back.
    return m_collaborators.audio != nullptr && m_collaborators.audio->selectADSource(source);
}

void IVRAControlTask::getAvailableADSources(ArrayOfAudioSource& sources) {
    AudioIF* audio = m_collaborators.audio;
    if (audio == nullptr) return;
    audio->getAvailableADSources(sources);
    Audio::Source selected = audio->getSelectedADSource();
    for (unsigned i = 0; i < sources.size(); ++i) sources[i].selected = sources[i] == selected;
}

// The MHEG client hears of audio description only when it goes from off to on or on to off.
bool IVRAControlTask::startAudioDescription() {
    AudioIF* audio = m_collaborators.audio;
    if (audio == nullptr) return false;
    // Must be read before the start call, because afterwards the earlier state can no longer be
    // told. A start made while description is already enabled therefore sends the MHEG client
    // nothing.
    bool wasEnabled = audio->isAudioDescriptionEnabled();
    bool result = audio->startAudioDescription();
    if (!wasEnabled && m_mheg != nullptr) m_mheg->audioDescriptionPreferenceChanged();
    return result;
}

bool IVRAControlTask::stopAudioDescription() {
    AudioIF* audio = m_collaborators.audio;
    if (audio == nullptr) return false;
    bool wasEnabled = audio->isAudioDescriptionEnabled();
    bool result = audio->stopAudioDescription();
    if (wasEnabled && m_mheg != nullptr) m_mheg->audioDescriptionPreferenceChanged();
    return result;
}

void IVRAControlTask::setADRelativeVolume(int offset) {
    // The offset goes to the output control, not into a preference record, so no service restart
    // is needed.
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getAudioOutputControl().setADRelativeVolume(offset);
}

// ---- Volume and mute ----

bool IVRAControlTask::setVolume(unsigned volume) {
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getAudioOutputControl().setVolume(volume);
    return true;
}

unsigned IVRAControlTask::getVolume() const {
    // Zero is also the answer when there is no audio interface, so it does not prove that the
    // volume was turned down.
    return m_collaborators.audio != nullptr ? m_collaborators.audio->getAudioOutputControl().getVolume() : 0;
}

// Mutes under the task's own client id: another client's mute stays in force after muteOff.
bool IVRAControlTask::muteOn() {
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getAudioOutputControl().muteOn(m_audioOutputClient);
    // Set even when there is no audio interface. The flag records what was last asked of this
    // task, not whether the output is silent, since other clients can mute it as well.
    m_muted.store(true);
    return true;
}

bool IVRAControlTask::muteOff() {
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getAudioOutputControl().muteOff(m_audioOutputClient);
    m_muted.store(false);
    return true;
}

// ---- Availability of the current service's streams ----

bool IVRAControlTask::isServiceStatusKnownLocked() const {
    int tuner = getPrimaryTunerLocked();
    // The range check guards the array access below: a primary tuner number outside the range
    // means the status is not known.
    if (!inRange(tuner)) return false;
    const TunerServiceEntry& entry = m_tunerEntries[tuner];
    // Both conditions are needed. With one request pending and a last status of 5 the answer is
    // false, because that status may be about to be replaced; with nothing pending and a last
    // status of 0 it is false too. The caller must already hold the task mutex.
    return entry.pendingRequests == 0 && entry.lastStatus != 0;
}

namespace {

// One codec query: false with the output untouched while the status is not established or there
// is no audio interface.
template <typename Query>
bool codecQuery(bool known, AudioIF* audio, bool& available, Query query) {
    if (!known || audio == nullptr) return false;
    // The return value says whether the question could be answered, and available holds the
    // answer. True with available false means the codec is not there; false means nothing is
    // known.
    available = (audio->*query)();
    return true;
}

}  // namespace

bool IVRAControlTask::queryAC3Availability(bool& available) {
    // Taken before the arguments below are evaluated and held until the return, so the status
    // check and the codec question fall under one lock. isServiceStatusKnownLocked takes no lock
    // itself. The other codec queries follow the same pattern.
    TaskLock lock(*this);
    return codecQuery(isServiceStatusKnownLocked(), m_collaborators.audio, available, &AudioIF::isAC3Available);
}

bool IVRAControlTask::queryEAC3Availability(bool& available) {
    TaskLock lock(*this);
    return codecQuery(isServiceStatusKnownLocked(), m_collaborators.audio, available, &AudioIF::isEAC3Available);
}

bool IVRAControlTask::queryAACAvailability(bool& available) {
    TaskLock lock(*this);
    return codecQuery(isServiceStatusKnownLocked(), m_collaborators.audio, available, &AudioIF::isAACAvailable);
}

bool IVRAControlTask::queryHEAACAvailability(bool& available) {
    TaskLock lock(*this);
    return codecQuery(isServiceStatusKnownLocked(), m_collaborators.audio, available, &AudioIF::isHEAACAvailable);
}

bool IVRAControlTask::queryHEAACLevel2Availability(bool& available) {
    TaskLock lock(*this);
    return codecQuery(isServiceStatusKnownLocked(), m_collaborators.audio, available, &AudioIF::isHEAACLevel2Available);
}

bool IVRAControlTask::isAC3DualMono(bool& dualMono) {
    TaskLock lock(*this);
    AudioIF* audio = m_collaborators.audio;
    if (!isServiceStatusKnownLocked() || audio == nullptr) return false;
    // Either AC3 or E-AC3 is enough to go on. If neither is there, the result is false and
    // dualMono is untouched, so a false return must not be read as "not dual mono".
    if (!audio->isAC3Available() && !audio->isEAC3Available()) return false;
    return audio->isAC3DualMono(dualMono);
}

// The output is always written: false unless the status is established and AD is there.
bool IVRAControlTask::queryADAvailability(bool& available) {
    TaskLock lock(*this);
    // The order matters: the null test must come before the call through the pointer. Output and
    // return value are the same here, so unlike with the codec queries a caller cannot tell "not
    // known" from "not there".
    available = isServiceStatusKnownLocked() && m_collaborators.audio != nullptr && m_collaborators.audio->isADAvailable();
    return available;
}

bool IVRAControlTask::querySubtitleAvailability(bool& available) {
    TaskLock lock(*this);
    if (!isServiceStatusKnownLocked() || m_collaborators.subtitles == nullptr) return false;
    // Reached only when the status is established and there is a subtitle interface; otherwise
    // available stays untouched, as in the codec queries.
    available = m_collaborators.subtitles->subtitlesAvailable();
    return true;
}

// ---- Subtitles ----

// The MHEG client hears of subtitles only when the user's on/off choice changes.
bool IVRAControlTask::subtitlesOn() {
    AnySubtitleClient* client = m_collaborators.subtitleClient;
    if (client == nullptr) return false;
    // Read before show, which may change it. If the user had already enabled subtitles, show is
    // still called but the MHEG client is not told again.
    bool wasEnabled = client->isEnabledByUser();
    bool result = client->show();
    if (!wasEnabled && m_mheg != nullptr) m_mheg->subtitlePreferenceChanged();
    return result;
}

bool IVRAControlTask::subtitlesOff() {
    AnySubtitleClient* client = m_collaborators.subtitleClient;
    if (client == nullptr) return false;
    bool wasEnabled = client->isEnabledByUser();
    bool result = client->hide();
    if (wasEnabled && m_mheg != nullptr) m_mheg->subtitlePreferenceChanged();
    return result;
}

bool IVRAControlTask::getAvailableSubtitleSources(ArrayOfSubtitleSource& sources) {
    // Cleared first, so a caller who gets false has an empty list rather than old entries. The
    // audio lists, by contrast, are left as they were when there is no audio interface.
    sources.clear();
    if (m_collaborators.subtitles == nullptr) return false;
    m_collaborators.subtitles->getAvailableSources(sources);
    return true;
}

// The service is restarted whether or not a subtitle interface took the choice.
bool IVRAControlTask::selectSubtitleSource(const SubtitleSource& source) {
    bool result = m_collaborators.subtitles != nullptr && m_collaborators.subtitles->selectSource(source);
    applyAndRestart();
    return result;
}

void IVRAControlTask::getSubtitlePreference(SubtitlePreference& preference) {
    if (m_collaborators.subtitles != nullptr) m_collaborators.subtitles->getPreference(preference);
}

void IVRAControlTask::setSubtitlePreference(const SubtitlePreference& preference) {
    // Set ahead of the null check, so the flag is true after this call even when there was no
    // subtitle interface to take the record.
    m_subtitlePreferenceApplied.store(true);
    AnySubtitleControl* subtitles = m_collaborators.subtitles;
    if (subtitles == nullptr) return;
    // The selected source is cleared before the new preference goes in, and both come before the
    // restart, so the service does not start again with the old choice still set.
    subtitles->clearSelectedSource();
    subtitles->setPreference(preference);
    applyAndRestart();
}

void IVRAControlTask::setSubtitleLanguagePreference(const LanguageCode& language) {
    {
        std::lock_guard<std::mutex> guard(m_subtitleLock);
        m_subtitleLanguage = language;
    }
    // Must stay outside the block above. rebuildSubtitlePreference locks m_subtitleLock itself,
    // and std::mutex is not recursive, so calling it with the guard still held would be undefined
    // behaviour, typically a deadlock.
    rebuildSubtitlePreference();
}

LanguageCode IVRAControlTask::subtitleLanguagePreference() const {
    std::lock_guard<std::mutex> guard(m_subtitleLock);
    // The returned copy is made before the guard is released, so a concurrent change of language
    // cannot tear it.
    return m_subtitleLanguage;
}

void IVRAControlTask::setSubtitleContentPreference(SubtitlingTypeContent content) {
    {
        std::lock_guard<std::mutex> guard(m_subtitleLock);
        // Only the content changes here. The rebuild reads the stored language as well, so a
        // language set earlier stays in the new record.
        m_subtitleContent = content;
    }
    rebuildSubtitlePreference();
}

// The task's own record: the stored language first (64), then "qaa" (4) and "und" (2); the first
// stream 1 and DVB streams 8; the preferred content 32; the television's display ratio 16.
void IVRAControlTask::rebuildSubtitlePreference() {
    LanguageCode language;
    SubtitlingTypeContent content;
    {
        // Language and content are copied under one lock, so the record is built from a matching
        // pair. Everything after works on the copies, which keeps the restart at the end out of
        // the lock.
        std::lock_guard<std::mutex> guard(m_subtitleLock);
        language = m_subtitleLanguage;
        content = m_subtitleContent;
    }
    SubtitlePreference preference;
    // The weights in this record are different powers of two, so each exceeds the sum of all
    // smaller ones: 64 is more than 32 + 16 + 8 + 4 + 2 + 1 = 63. Keep that property when adding
    // or changing a weight.
    preference.languages[0] = {language, 64};
    preference.languages[1] = {LanguageCode("qaa"), 4};
    preference.languages[2] = {LanguageCode("und"), 2};
    preference.firstStream = 1;
    preference.dvbStream = 8;
    // At most one of the two content weights is set. Any other content value leaves both as the
    // new record had them.
    if (content == SUBTITLING_CONTENT_NORMAL) preference.normalContent = 32;
    if (content == SUBTITLING_CONTENT_HARD_OF_HEARING) preference.hardOfHearingContent = 32;
    if (AnyUIAppClient* ui = m_collaborators.uiAppClient) {
        TVAspectRatio ratio = ui->getTVAspectRatio();
        // The index is the ratio value plus one: 0 sets displayRatio[1] and 1 sets
        // displayRatio[2]. For any other value, or without a UI client, no ratio weight is set.
        if (ratio == 0) preference.displayRatio[1] = 16;
        if (ratio == 1) preference.displayRatio[2] = 16;
    }
    m_subtitlePreferenceApplied.store(false);
    setSubtitlePreference(preference);
}

bool IVRAControlTask::selectSubtitlePid(int pid) {
    AnySubtitleControl* subtitles = m_collaborators.subtitles;
    if (subtitles == nullptr) return false;
    SubtitlePreference preference;
    // The present preference is read only for its first language, which goes with the PID into the
    // override; the preference itself is not changed.
    subtitles->getPreference(preference);
    subtitles->selectSourceOverride(static_cast<unsigned>(pid), preference.languages[0].language);
    ZAZ_DeviceSource tuner = static_cast<ZAZ_DeviceSource>(m_selectedTuner.load());
    // The subtitle interface and the teletext client must both accept the same tuner before the
    // client is enabled. An early return leaves the steps already taken as they are; the override
    // above, for example, is not withdrawn here.
    if (!subtitles->subtitleSelectSource(tuner)) return false;
    // No teletext client is a step that cannot be taken: the subtitles are not enabled.
    if (m_collaborators.teletextClient == nullptr || !m_collaborators.teletextClient->setTransportStreamSource(tuner)) return false;
    if (m_collaborators.subtitleClient == nullptr) return false;
    m_collaborators.subtitleClient->enable(true, nullptr);
    return true;
}

bool IVRAControlTask::deselectSubtitlePid() {
    // The client is disabled before the source is cleared, the reverse of the order in
    // selectSubtitlePid. The tuner sources set there are not changed, and the result is true even
    // if neither object exists.
    if (m_collaborators.subtitleClient != nullptr) m_collaborators.subtitleClient->disable();
    if (m_collaborators.subtitles != nullptr) m_collaborators.subtitles->clearSelectedSource();
    return true;
}

bool IVRAControlTask::selectSubtitleDeviceSource(ZAZ_DeviceSource source) {
    // Works on the selected supervisor, not the main one, which is why applyAndRestart is not
    // used; the MHEG client is not told.
    AnyServiceSupervisor* selected = selectedServiceSupervisor();
    if (selected == nullptr) return false;
    for (ServiceSupervisor* supervisor : m_supervisors) {
        // The device source is set through the concrete type, so the loop looks for the matching
        // object. If none matches, only the restart below takes place, and the return value is the
        // restart's alone.
        if (supervisor == selected) supervisor->selectSubtitleDeviceSource(source);
    }
    return selected->restartCurrent(false);
}

bool IVRAControlTask::registerSubtitleOSDHandler(IVRAOSDHandler* handler) {
    return m_collaborators.subtitleClient != nullptr && m_collaborators.subtitleClient->registerSubtitleOSDHandler(handler);
}

bool IVRAControlTask::deRegisterSubtitleOSDHandler() {
    return m_collaborators.subtitleClient != nullptr && m_collaborators.subtitleClient->deRegisterSubtitleOSDHandler();
}

// ---- Teletext ----

bool IVRAControlTask::setTeletextPreference(const TeletextPreference& preference) {
    if (m_collaborators.teletext == nullptr) return false;
    m_collaborators.teletext->setPreference(preference);
    // True means the teletext interface was given the preference; it says nothing about the
    // restart.
    applyAndRestart();
    return true;
}

bool IVRAControlTask::getTeletextPreference(TeletextPreference& preference) {
    if (m_collaborators.teletext == nullptr) return false;
    m_collaborators.teletext->getPreference(preference);
    return true;
}

bool IVRAControlTask::setTeletextLanguageGroupPreference(TeletextLanguageGroup group) {
    quolt::app_notify.callNotifyFunction("setTeletextLanguageGroupPreference");
    // A group outside the range falls back to 0 and is not refused: -1 and GROUPS both become 0,
    // while GROUPS - 1 is kept. This keeps forGroup and the stored value within range.
    if (group < 0 || group >= TeletextPreference::GROUPS) group = 0;
    // Stored before the teletext interface is asked, so the group is remembered even when this
    // method returns false because there is no interface.
    m_teletextGroup.store(group);
    return setTeletextPreference(TeletextPreference::forGroup(group));
}

bool IVRAControlTask::selectTeletextSource(const TeletextSource& source) {
    if (m_collaborators.teletext == nullptr) return false;
    bool result = m_collaborators.teletext->selectSource(source);
    // As with audio, a refused source still leads to a restart, but a missing interface does not;
    // selectSubtitleSource restarts in both cases.
    applyAndRestart();
    return result;
}

bool IVRAControlTask::setTeletextFont(hal::AnyBitmapFont* font) {
    return m_collaborators.teletext != nullptr && m_collaborators.teletext->setTeletextFont(font);
}

bool IVRAControlTask::queryTeletextAvailability(bool& available) {
    TaskLock lock(*this);
    available = false;
    return false;
}
