/*
 * Plays the sound of a stream, either a broadcast component or a clip held in memory, with one
 * Audio active at a time. Running an Audio presents it, which picks the component tag, starts the
 * source and makes it the active one; hiding mutes or stops it again. A playing clip is known to
 * the host by the id of a record in a locked list. When it ends, the host's callback looks up that
 * id and posts a message, and handleSampleStopped then removes the record and finishes the clip.
 */
#include "mheg/engine/Audio.h"

#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Stream.h"
#include "utilities/QuoltTracer.h"

#include <mutex>

static QuoltTracer s_tracer("mheg_audio", false);

Audio* Audio::active_audio = nullptr;
// The component tag for the next start; -1 stands for no particular component, as in
// restoreDefault.
int Audio::current_cpt_tag = -1;
SampleCallbackData* Audio::first_callback = nullptr;

namespace {

// Guards the clip records: the engine thread changes the list, the host's clip ends read it.
std::mutex& recordsLock() {
    static std::mutex lock;
    return lock;
}

// Changed under the records lock, in addSampleCallback.
unsigned s_nextId = 0;

// The caller must hold the records lock, and the result is good just as long as it does.
SampleCallbackData* findRecord(unsigned id) {
    for (SampleCallbackData* record = Audio::first_callback; record != nullptr; record = record->next) {
        if (record->id == id) return record;
    }
    return nullptr;
}

// Unlinks and frees the records the predicate picks; the lock is held.
template <class Pick>
void removeRecords(Pick pick) {
    // Walks by the address of the link rather than by the record, so removing the first record
    // needs no special case. After a removal the link already leads to the next record and must
    // not advance.
    SampleCallbackData** link = &Audio::first_callback;
    while (*link != nullptr) {
        SampleCallbackData* record = *link;
        if (pick(*record)) {
            *link = record->next;
            delete record;
        } else {
            link = &record->next;
        }
    }
}

}  // namespace

// Returns null without a definition, a stream or a group, and when allocation or numbering gives
// nothing. Absent optional parts become content hook 0 and null content.
Audio* Audio::create(int, AudioClass* definition, Stream* stream) {
    Group* group = stream != nullptr ? stream->getGroup() : nullptr;
    if (definition == nullptr || group == nullptr) return nullptr;
    Audio* audio = numbered(new (mheg_alloc) Audio(group, stream), &definition->object_identifier);
    if (audio == nullptr) return nullptr;
    const AudioClass& d = *definition;
    audio->setAttributes(d.initially_active != 0, d.shared != 0, (d.m & AudioClass::m_content_hook) ? int(d.content_hook) : 0,
                         (d.m & AudioClass::m_original_content) ? &d.original_content : nullptr);
    audio->m_componentTag = int(d.component_tag);
    audio->setDefinition(&d);
    return audio;
}

Audio::~Audio() {
    {
        std::lock_guard<std::mutex> lock(recordsLock());
        // The records stay listed, but lose their pointer to this object, so a clip that ends
        // later finds its record without reaching a destroyed Audio.
        for (SampleCallbackData* record = first_callback; record != nullptr; record = record->next) {
            if (record->audio == this) record->audio = nullptr;
        }
    }
    // An Audio that is not active must not touch the decoder, which may be playing for another
    // one. For the active one, a memory clip is stopped here, whereas broadcast sound is left as
    // it is.
    if (active_audio != this) return;
    if (isEngineRunning() && m_stream != nullptr && m_stream->isMemoryStream()) {
        DIRU_AudioMute(0);
        DIRU_AudioStop();
    }
    active_audio = nullptr;
}

// The running flag is set before the event goes out, so whatever reacts to the event sees the
// object as running.
bool Audio::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Audio::Run() {
    if (!isRunning()) {
        activate(false);
        present(false);
    }
    return isRunning();
}

// Deactivates first and silences afterwards. Returns false, with no effect, when the object is not
// running.
bool Audio::Stop() {
    if (!isRunning()) return false;
    deactivate();
    hide(false);
    return true;
}

bool Audio::SetVolume(GenericInteger volume) {
    if (!cvtInteger(callingGroup(), m_volume, volume)) return false;
    // Despite its name, DIRU_AudioMute takes 1 for sound on and 0 for sound off. Just the sign of
    // the volume counts: 0 or more is audible, -1 is silent.
    if (active_audio == this && isEngineRunning()) DIRU_AudioMute(m_volume >= 0 ? 1 : 0);
    return true;
}

bool Audio::GetVolume(ObjectReference result) {
    if (!isAvailable()) return false;
    return Visible::writeIntegerResult(callingGroup(), &result, m_volume);
}

void Audio::present(bool again) {
    if (!isRunning()) return;
    // An own tag replaces the shared one. Without one, a stream on the current service keeps the
    // tag chosen before, and any other stream falls back to -1.
    if (m_componentTag >= 0) current_cpt_tag = m_componentTag;
    else if (m_stream == nullptr || !m_stream->usingCurrentService()) current_cpt_tag = -1;
    Stream::presentationChanged();
    if (isEngineRunning() && m_stream != nullptr) {
        if (m_stream->Storage()) {
            // A storage stream is started on every presentation, while a clip is skipped when
            // again is set, so that presenting anew does not play it from the beginning.
            startAudio();
        } else if (!again) {
            if (active_audio != nullptr) {
                DIRU_AudioStop();
                m_replacedClip = true;
            }
            startAudio();
        }
    }
    // Becomes active whatever startAudio returned, so that update can try the start again later.
    active_audio = this;
}

// Requires a stream, which both callers check. A false result means that nothing was started;
// m_volume decides in each branch whether the sound is switched on.
bool Audio::startAudio() {
    if (m_stream->isIcStream()) {
        if (!m_stream->isPlaying() || !m_stream->selectAudioStream(current_cpt_tag)) return false;
        if (m_volume >= 0) DIRU_AudioMute(1);
        m_started = true;
        return true;
    }
    if (m_stream->isMemoryStream()) {
        const unsigned char* clip = m_stream->getData();
        if (clip == nullptr || m_stream->getDataSize() == 0) return false;
        if (!DIRU_AudioFileLoad(clip, m_stream->getDataSize())) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("audio %d: clip of %u bytes refused\n", objectNumber(), m_stream->getDataSize()));
            return false;
        }
        // The record is listed before playing begins, so a clip that ends at once already finds
        // it. The host is given the id instead of a pointer, because the record may be gone by the
        // time the callback arrives.
        SampleCallbackData* record = addSampleCallback(m_stream, this);
        m_replacedClip = false;
        void* id = record != nullptr ? reinterpret_cast<void*>(uintptr_t(record->id)) : nullptr;
        if (record != nullptr && DIRU_AudioPlaySample((unsigned long)m_stream->loopCount(), &Audio::sampleStoppedCallback, id)) {
            if (m_volume >= 0) DIRU_AudioMute(1);
            // Here 1 lets the clip run and 0 holds it, so a clip started while the audio is paused
            // begins frozen.
            DIRU_AudioFreeze(m_runningSound ? 1 : 0);
            m_started = true;
            ++m_clipsOutstanding;
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("audio %d: clip of %u bytes playing, %d loops\n", objectNumber(), m_stream->getDataSize(), m_stream->loopCount()));
            return true;
        }
        removeSampleCallback(m_stream);
        DIRU_AudioStop();
        DIRU_AudioMute(0);
        m_started = false;
        return false;
    }
    const DIRU_DVBService& service = m_stream->currentDvbService();
    if (!DIRU_AudioStart(&service, current_cpt_tag)) {
        DIRU_AudioStop();
        m_started = false;
        return false;
    }
    if (m_volume >= 0) DIRU_AudioMute(1);
    m_started = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("audio %d: service %d tag %d started\n", objectNumber(), service.serviceId, current_cpt_tag));
    return true;
}

// Storage sound is merely muted and its decoder left running, while a single clip is stopped. When
// the engine is not running, the active pointer stays as it was.
void Audio::hide(bool) {
    if (active_audio != this || !isEngineRunning()) return;
    Stream::presentationChanged();
    if (m_stream != nullptr && m_stream->Storage()) {
        DIRU_AudioMute(0);
    } else if (m_clipsOutstanding.load() > 1) {
        // Another clip of this audio still plays: only this hide's StreamStopped goes.
        if (m_stream != nullptr) m_stream->skipHide();
        return;
    } else {
        DIRU_AudioStop();
    }
    active_audio = nullptr;
    m_started = false;
}

void Audio::pause(bool on) {
    if (active_audio != this) return;
    // Remembered even while the engine is not running, so the next clip to start takes over the
    // paused state.
    m_runningSound = !on;
    if (!isEngineRunning() || m_stream == nullptr) return;
    if (m_stream->Storage()) DIRU_AudioMute(on ? 0 : 1);
    else DIRU_AudioFreeze(on ? 0 : 1);
}

// ---- the engine's hooks ----

Stream* Audio::activeStream() { return active_audio != nullptr && active_audio->isRunning() ? active_audio->m_stream : nullptr; }

// Starts the active audio again if it is running and has a stream; in any other case the sound is
// switched off.
void Audio::update() {
    Stream::presentationChanged();
    if (active_audio != nullptr && active_audio->isRunning() && active_audio->m_stream != nullptr) active_audio->startAudio();
    else DIRU_AudioMute(0);
}

void Audio::hideDefault() {
    if (active_audio != nullptr) return;
    Stream::presentationChanged();
    DIRU_AudioMute(0);
}

void Audio::restoreDefault(const DIRU_DVBService& service) {
    if (DIRU_AudioStart(&service, -1)) DIRU_AudioMute(1);
    else DIRU_AudioStop();
}

// ---- clip records ----

SampleCallbackData* Audio::addSampleCallback(Stream* stream, Audio* audio) {
    SampleCallbackData* record = new (mheg_alloc) SampleCallbackData{0, stream, audio, nullptr};
    if (record == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(recordsLock());
    // Ids are never 0 and not reused while a record of that id is still listed.
    do {
        // An id of 0 would reach the host as a null pointer, the value startAudio uses for having
        // no record. The counter can wrap round to 0, and the loop then simply takes the next
        // number.
        record->id = ++s_nextId;
    } while (record->id == 0 || findRecord(record->id) != nullptr);
    record->next = first_callback;
    first_callback = record;
    return record;
}

void Audio::sampleStoppedCallback(void* id) {
    const unsigned key = unsigned(reinterpret_cast<uintptr_t>(id));
    bool counted = false;
    {
        // The lock is held across audioSampleStopped, so the Audio cannot finish its destructor
        // meanwhile, as that takes the same lock. For the same reason audioSampleStopped must not
        // take it: the mutex is not recursive.
        std::lock_guard<std::mutex> lock(recordsLock());
        SampleCallbackData* record = findRecord(key);
        if (record == nullptr) return;
        if (record->audio != nullptr && record->audio->m_replacedClip.load()) {
            record->audio->audioSampleStopped();
            counted = true;
        }
    }
    // Posted after the lock is released. The flag tells handleSampleStopped that this end was
    // already counted, which keeps it from being counted twice.
    ZIDAD_Message message = {{MSG_AV_AUDIO_SAMPLE_STOP, uintptr_t(key), counted ? 1u : 0u}};
    PassMsgToAsyncEventQueue(&message);
}

void Audio::handleSampleStopped(unsigned id, bool counted) {
    Stream* stream = nullptr;
    Audio* audio = nullptr;
    {
        std::lock_guard<std::mutex> lock(recordsLock());
        SampleCallbackData* record = findRecord(id);
        if (record == nullptr) return;
        // The pointers are copied out before the record is freed. Hiding the stream and counting
        // the end follow outside the lock, so they may themselves change the list.
        stream = record->stream;
        audio = record->audio;
        removeRecords([record](const SampleCallbackData& each) { return &each == record; });
    }
    if (counted || audio == nullptr || stream == nullptr) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("audio %d: clip ended\n", audio->objectNumber()));
    stream->hide(false);
    audio->audioSampleStopped();
}

// Compares addresses and never reads through target, so a record that is already gone, or null,
// does no harm.
void Audio::removeSampleCallback(SampleCallbackData* target) {
    std::lock_guard<std::mutex> lock(recordsLock());
    removeRecords([target](const SampleCallbackData& each) { return &each == target; });
}

// Removes every record of the stream, whichever Audio it belongs to.
void Audio::removeSampleCallback(const Stream* stream) {
    std::lock_guard<std::mutex> lock(recordsLock());
    removeRecords([stream](const SampleCallbackData& each) { return each.stream == stream; });
}

// Detaches one record at most, the newest of this Audio, since records are added at the head. The
// record itself stays until its clip ends.
void Audio::disableSampleCallback() {
    std::lock_guard<std::mutex> lock(recordsLock());
    for (SampleCallbackData* record = first_callback; record != nullptr; record = record->next) {
        if (record->audio == this) {
            record->audio = nullptr;
            return;
        }
    }
}

// Clip ends that arrive later find no record and are ignored. The id counter is not reset, so old
// ids do not match new records straight away.
void Audio::clearSampleCallbacks() {
    std::lock_guard<std::mutex> lock(recordsLock());
    removeRecords([](const SampleCallbackData&) { return true; });
}

// Records that have lost their Audio are counted too.
unsigned Audio::sampleCallbackCount() {
    std::lock_guard<std::mutex> lock(recordsLock());
    unsigned count = 0;
    for (SampleCallbackData* record = first_callback; record != nullptr; record = record->next) ++count;
    return count;
}
