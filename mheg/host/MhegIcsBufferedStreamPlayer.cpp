/*
 * Plays streams fetched over the network: a source request fills a shared ring, and the media
 * player drains it through read(). A queue of records runs parallel to the streams in the ring; at
 * most one fetch is open at a time, and playback takes the front record. Normal control runs
 * start, prepareToPlay, the media player's Ready status, then play. Source, key file and media
 * player reports are posted to the command thread and handled there under the player's lock.
 * Client reports are queued under that lock and delivered once it is released. The provider at the
 * end builds these parts and takes them down in dependency order.
 */
#include "mheg/host/MhegIcsBufferedStreamPlayer.h"

#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegIcsCurlReader.h"
#include "utilities/QuoltTracer.h"

#include <climits>
#include <new>

static QuoltTracer s_tracer("mheg_ics_player", false);

// ---- the lock and the reports made under it ----

MhegIcsBufferedStreamPlayer::Locked::Locked(const MhegIcsBufferedStreamPlayer& player) : m_player(player) { m_player.m_lock.lock(); }

// Ends the locked section and only then calls the clients, so a client may call back into the
// player from its status or trigger callback without meeting a lock still held by this section.
MhegIcsBufferedStreamPlayer::Locked::~Locked() {
    const_cast<MhegIcsBufferedStreamPlayer&>(m_player).noteFront();
    std::vector<Report> reports;
    // The swap empties the player's queue while the lock is still held, so no other thread can
    // deliver the same reports a second time.
    reports.swap(m_player.m_reports);
    m_player.m_lock.unlock();
    for (const Report& r : reports) {
        if (r.trigger) r.client->counterTrigger(r.value);
        else r.client->status(static_cast<AnyMhegStreamPlayerClient::Status>(r.value));
    }
}

// ---- construction ----

MhegIcsBufferedStreamPlayer::MhegIcsBufferedStreamPlayer(MhegIcsCommandPoster& poster, unsigned packetSize,
                                                         quolt::AnyNotifyingCircularBuffer& ring, AnyMhegIcsSource& source,
                                                         AnyMhegMediaPlayer& mediaPlayer)
    : m_poster(poster),
      m_packetSize(packetSize == 0 ? 188 : packetSize),
      m_buffer(ring),
      m_guarded(m_buffer),
      m_writer(m_guarded),
      m_source(source),
      m_mediaPlayer(mediaPlayer),
      m_keysHeaderParser(m_keys, m_keysParser),
      m_keyLocationHeaderParser(m_keyLocation),
      m_keyFileHandler(poster, source, m_keysParser, m_keys, *this) {}

// The lock comes first and the chain stops at the first failure; destroy() uses the lock's state
// to tell whether there is anything to undo.
bool MhegIcsBufferedStreamPlayer::initialise() {
    return m_lock.initialise() && m_guarded.initialise() && m_keys.initialise() && m_keyLocation.initialise() &&
           m_keyFileHandler.initialise();
}

// Uses the plain mutex lock instead of Locked, so nothing is reported to clients during the
// teardown: reports still queued are discarded with the records.
void MhegIcsBufferedStreamPlayer::destroy() {
    if (!m_lock.isInitialised()) return;
    {
        ZidadMutexLock hold(m_lock);
        if (m_request != nullptr) m_source.close(m_request);
        m_request = nullptr;
        if (m_playbackState != PlaybackIdle) {
            m_mediaPlayer.stop();
            m_mediaPlayer.reset();
        }
        m_frontComplete = false;
        m_records.clear();
        m_guarded.clear();
        m_playbackState = PlaybackIdle;
        m_bufferingHandle = 0;
        m_playbackHandle = 0;
        m_reports.clear();
    }
    m_keyFileHandler.destroy();
    m_keys.destroy();
}

// ---- records ----

MhegIcsBufferedStreamPlayer::BufferList::iterator MhegIcsBufferedStreamPlayer::find(int handle) {
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->handle == handle) return it;
    return m_records.end();
}

MhegIcsBufferedStreamPlayer::BufferList::const_iterator MhegIcsBufferedStreamPlayer::find(int handle) const {
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->handle == handle) return it;
    return m_records.end();
}

// Wraps from INT_MAX to 1 because 0 stands for "no stream" in m_playbackHandle and
// m_bufferingHandle. Handles still held by a record are skipped: after 7, with 8 still in the
// queue, the next one is 9.
int MhegIcsBufferedStreamPlayer::newHandle() {
    do {
        m_lastHandle = m_lastHandle == INT_MAX ? 1 : m_lastHandle + 1;
    } while (has(m_lastHandle));
    return m_lastHandle;
}

// Only queues the status; the client hears it when the surrounding Locked ends. A handle without a
// record is ignored, so a report has to be queued before its record is removed.
void MhegIcsBufferedStreamPlayer::report(int handle, int status) {
    auto record = find(handle);
    if (record != m_records.end() && record->client != nullptr) m_reports.push_back(Report{record->client, false, status});
}

// Takes the stream out of the ring and the queue together, which keeps the two in step. The
// iterator is dead afterwards.
void MhegIcsBufferedStreamPlayer::removeRecord(BufferList::iterator record, bool withReport) {
    if (withReport && record->client != nullptr) m_reports.push_back(Report{record->client, false, AnyMhegStreamPlayerClient::Stopped});
    // Cleared before the ring changes because read() looks at this flag without the player's lock
    // and would otherwise take the next stream's short supply for the end of a finished one.
    m_frontComplete = false;
    m_guarded.remove(record->streamId);
    m_records.erase(record);
    noteFront();
}

// Removes the records from the given one to the end of the queue, sparing the one being fetched
// and the one playing unpaused. Records under the given handle go without a Stopped report, since
// that stream lives on or was never announced; the others are reported.
void MhegIcsBufferedStreamPlayer::invalidate(BufferList::iterator from, int handle) {
    for (auto it = from; it != m_records.end();) {
        bool buffering = it->handle == m_bufferingHandle && m_request != nullptr;
        bool playing = it->handle == m_playbackHandle && m_playbackState != PlaybackIdle && !m_playerPaused;
        if (buffering || playing) {
            ++it;
            continue;
        }
        // The successor is taken first because removeRecord() erases the current element.
        auto next = std::next(it);
        removeRecord(it, it->handle != handle);
        it = next;
    }
}

// Positions count packets. With 188-byte packets position 10 is byte 1880, and a negative position
// means no end. The cast comes before the multiplication because position 30000000 is byte
// 5640000000, which does not fit in 32 bits.
unsigned long long MhegIcsBufferedStreamPlayer::byteOf(int position) const {
    return position < 0 ? AnyMhegIcsSource::kNoEnd : static_cast<unsigned long long>(position) * m_packetSize;
}

// ---- buffering ----

bool MhegIcsBufferedStreamPlayer::startBuffering(const MhegStreamPlaybackParameters& parameters, bool discard,
                                                 AnyMhegStreamPlayerClient& client, int handle, bool keyReset) {
    // One fetch at a time: callers that want to replace a running fetch close it with
    // stopBuffering() first.
    if (m_request != nullptr) return false;
    if (discard) {
        // A stream fetched again drops its own old record and what follows it; a new stream has no
        // record yet, so the discard begins at the front of the queue.
        auto own = find(handle);
        if (own != m_records.end()) invalidate(own, handle);
        else if (!m_records.empty()) invalidate(m_records.begin(), handle);
    }
    // The key file fetch is stopped and its pending flag cleared along with the keys, so a result
    // already posted for the previous stream is ignored by handleKeyFileData().
    if (keyReset) {
        m_keyFileHandler.stop();
        m_keyLocation.clear();
        m_keys.clearXKeyList();
        m_keyFilePending = false;
    }
    // No start position is the start of the resource.
    unsigned long long startByte = parameters.startPosition < 0 ? 0 : byteOf(parameters.startPosition);
    unsigned long long endByte = byteOf(parameters.endPosition);
    unsigned streamId = m_guarded.add(startByte);
    // The record is appended before the source is opened and stays in the queue if opening fails,
    // with buffer status 0. Removing it is up to the callers: start() does so through
    // invalidate(), rebuffer() through stopWithError().
    m_records.push_back(MhegIcsBufferRecord{handle, parameters, &client, streamId, 0, -1});
    // A re-buffering keeps the keys held. When there are none yet (the request that was to bring
    // them was replaced before its response came, as a counter position set at once does), this
    // request's headers are searched instead: otherwise a scrambled stream would play without keys.
    const bool searchHeaders = keyReset || (!m_keys.isAvailable() && !m_keyLocation.isAvailable() && !m_keyFilePending);
    AnyMhegIcsSourceRequest* request = m_source.open(parameters.reference, startByte, endByte, *this, m_writer,
                                                     searchHeaders ? &m_keysHeaderParser : nullptr,
                                                     searchHeaders ? &m_keyLocationHeaderParser : nullptr, true);
    if (request == nullptr) return false;
    m_request = request;
    m_bufferingHandle = handle;
    // Buffer status is 1 while the fetch runs and becomes 2 on Complete.
    m_records.back().bufferStatus = 1;
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %d: %s from byte %llu\n", handle, parameters.reference.charArray(), startByte));
    return true;
}

bool MhegIcsBufferedStreamPlayer::start(const MhegStreamPlaybackParameters& parameters, bool discard, AnyMhegStreamPlayerClient& client,
                                        int& handle) {
    Locked hold(*this);
    if (m_request != nullptr) return false;
    // The caller's handle is written only on success, so a failed start leaves it untouched.
    int made = newHandle();
    if (startBuffering(parameters, discard, client, made, true)) {
        handle = made;
        return true;
    }
    auto record = find(made);
    // The client never received this handle, so the record goes without a Stopped report.
    if (record != m_records.end()) invalidate(record, made);
    return false;
}

// With remove false, the record and the bytes already in the ring stay available for playback;
// only the fetch ends. Does nothing when no fetch is open.
void MhegIcsBufferedStreamPlayer::stopBuffering(bool remove) {
    if (m_request == nullptr) return;
    m_source.close(m_request);
    m_request = nullptr;
    if (remove) {
        auto record = find(m_bufferingHandle);
        if (record != m_records.end()) removeRecord(record, true);
    }
    // Cleared last, because the lookup of the record above still needs it.
    m_bufferingHandle = 0;
}

// Replaces the open fetch, whichever stream it belongs to, by one from the new start position,
// keeping the keys held. If that fails, the client gets an Error and the stream is stopped.
bool MhegIcsBufferedStreamPlayer::rebuffer(const MhegStreamPlaybackParameters& parameters, AnyMhegStreamPlayerClient& client, int handle) {
    stopBuffering(false);
    if (startBuffering(parameters, true, client, handle, false)) return true;
    stopWithError(AnyMhegStreamPlayerClient::Error, handle);
    return false;
}

// ---- playback ----

bool MhegIcsBufferedStreamPlayer::prepareToPlay(int handle) {
    Locked hold(*this);
    // Playback is exclusive: the previous stream must have reached playbackStopped() before
    // another is prepared.
    if (m_playbackState != PlaybackIdle) return false;
    // The media player reads from the front of the ring, so records ahead of the wanted one are
    // released until it is first. Their clients get no report. A handle that is not queued empties
    // the queue and returns false.
    while (!m_records.empty() && m_records.front().handle != handle) {
        if (m_records.front().handle == m_bufferingHandle) stopBuffering(false);
        m_frontComplete = false;
        m_guarded.release();
        m_records.pop_front();
        noteFront();
    }
    if (m_records.empty()) return false;
    MhegIcsBufferRecord& record = m_records.front();
    m_guarded.setWriteLimitStart(0);
    m_guarded.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_FROM_START);
    m_playbackHandle = handle;
    m_startedReported = false;
    m_requestedPause = false;
    m_playerPaused = false;
    // Only noted here; handlePlayerStatus() moves to this position when the media player reports
    // Ready.
    m_pendingPosition = record.parameters.startPosition < 0 ? 0 : record.parameters.startPosition;
    // A loop count of 0 becomes -1, which loop() never counts down, so the stream repeats until it
    // is stopped.
    m_loopsLeft = record.parameters.loopCount == 0 ? -1 : record.parameters.loopCount;
    if (!m_mediaPlayer.start(record.parameters.endPosition, *this)) {
        m_playbackHandle = 0;
        return false;
    }
    // Set after the media player has accepted the start. A Ready status posted meanwhile cannot be
    // handled too early, because its handler needs the lock held here.
    m_playbackState = PlaybackStarting;
    if (keyDataAvailable() && !m_mediaPlayer.decryptionKeys(&m_keys)) {
        m_mediaPlayer.stop();
        return false;
    }
    return true;
}

bool MhegIcsBufferedStreamPlayer::play(int handle) {
    Locked hold(*this);
    if (m_playbackState != PlaybackReady || !has(handle)) return false;
    m_guarded.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_UNREAD);
    // The state changes before applyPause(), which in PlaybackReady puts off a resume and would
    // leave the media player paused.
    m_playbackState = PlaybackPlaying;
    return applyPause(m_requestedPause);
}

// Brings the media player to the given pause state. m_playerPaused is what the media player was
// last told, m_requestedPause what the client wants; they differ while a move or the preparation
// holds playback.
bool MhegIcsBufferedStreamPlayer::applyPause(bool pause) {
    if (!inPlayback()) return false;
    if (m_playerPaused == pause) return true;
    // Before play() a resume counts as done without being passed on; play() then applies the
    // requested state.
    if (!pause && m_playbackState == PlaybackReady) return true;
    if (!m_mediaPlayer.pause(pause)) return false;
    m_playerPaused = pause;
    // A pause during starting or ready leaves the state alone, since those states still wait for
    // the Ready status or for play().
    if (m_playbackState == PlaybackPlaying || m_playbackState == PlaybackPaused)
        m_playbackState = pause ? PlaybackPaused : PlaybackPlaying;
    return true;
}

bool MhegIcsBufferedStreamPlayer::pause(bool pause, int handle) {
    Locked hold(*this);
    if (!has(handle)) return false;
    if (!applyPause(pause)) return false;
    // Remembered only after it was accepted, because later moves restore this value through
    // applyPause().
    m_requestedPause = pause;
    return true;
}

// Moves the stream in playback. If the ring still holds the place, playback resumes at once and
// inBuffer is true. Otherwise the fetch restarts there and the result may still be true with
// inBuffer false: playback then stays paused until completeSetPosition() runs on the arriving
// data.
bool MhegIcsBufferedStreamPlayer::setPositionInternally(int position, bool& inBuffer) {
    inBuffer = false;
    if (!inPlayback() || m_records.empty()) return false;
    // Clamped because byteOf() would turn a negative position into "no end".
    if (position < 0) position = 0;
    m_pendingPosition = position;
    applyPause(true);
    // The host is flushed first: what the media player reads after the flush is from the new place.
    m_mediaPlayer.setPosition(position);
    // Lets handlePlayerStatus() spot an end of data from before the move: one reported at count 4
    // is dropped once the count is 5.
    ++m_moves;
    inBuffer = m_guarded.setPosition(byteOf(position));
    if (inBuffer) {
        applyPause(m_requestedPause);
        return true;
    }
    MhegIcsBufferRecord& oldest = m_records.front();
    // A copy, because rebuffer() may erase the record these parameters came from.
    MhegStreamPlaybackParameters parameters = oldest.parameters;
    parameters.startPosition = position;
    return rebuffer(parameters, *oldest.client, oldest.handle);
}

// Only once the media player is ready does the stream stand at a position: a fetch that
// completes while it starts reports nothing (its ready status reports started).
void MhegIcsBufferedStreamPlayer::completeSetPosition() {
    // The range test relies on the order of the states, with PlaybackReady first and
    // PlaybackPaused last of those that have a position.
    if (m_playbackState < PlaybackReady || m_playbackState > PlaybackPaused) return;
    applyPause(m_requestedPause);
    // Started is reported once per prepareToPlay(); later moves only resume playback.
    if (!m_startedReported) {
        m_startedReported = true;
        reportPlayback(AnyMhegStreamPlayerClient::Started);
    }
}

// With a loop count of 3, the first end leaves 2 and restarts, the second leaves 1 and restarts,
// the third leaves 0 and returns: three passes. A restart goes to position 0, not to the stream's
// start position.
void MhegIcsBufferedStreamPlayer::loop() {
    if (m_loopsLeft > 0) {
        --m_loopsLeft;
        if (m_loopsLeft == 0) return;
    }
    bool inBuffer;
    setPositionInternally(0, inBuffer);
}

bool MhegIcsBufferedStreamPlayer::setPosition(int position, int handle) {
    Locked hold(*this);
    auto record = find(handle);
    if (record == m_records.end()) return false;
    if (handle == m_playbackHandle) {
        if (m_playbackState == PlaybackPlaying || m_playbackState == PlaybackPaused) {
            bool inBuffer;
            return setPositionInternally(position, inBuffer);
        }
        // While the media player is still starting, the position is only noted; the Ready status
        // applies it.
        m_pendingPosition = position;
        return true;
    }
    // For a stream not in playback, a move to the start position it already has is refused;
    // another one discards what was buffered and fetches again.
    if (position == record->parameters.startPosition) return false;
    MhegStreamPlaybackParameters parameters = record->parameters;
    parameters.startPosition = position;
    return rebuffer(parameters, *record->client, handle);
}

bool MhegIcsBufferedStreamPlayer::getPosition(int& position, int handle) {
    Locked hold(*this);
    if (m_playbackState < PlaybackReady || m_playbackState > PlaybackPaused || !has(handle)) return false;
    return m_mediaPlayer.getPosition(position);
}

bool MhegIcsBufferedStreamPlayer::getMaxPosition(int& position, int handle) {
    Locked hold(*this);
    auto record = find(handle);
    // The maximum is -1 until a content length has arrived for this stream.
    if (record == m_records.end() || record->maxPosition < 0) return false;
    position = record->maxPosition;
    return true;
}

bool MhegIcsBufferedStreamPlayer::setEndPosition(int position, int handle) {
    Locked hold(*this);
    auto record = find(handle);
    if (record == m_records.end()) return false;
    if (position == record->parameters.endPosition) return true;
    record->parameters.endPosition = position;
    // The stream may be playing, being fetched or both, so the media player and the source are
    // told separately. A negative end position lets the fetch run to the end of the resource.
    if (handle == m_playbackHandle && inPlayback()) m_mediaPlayer.setEndPosition(position);
    if (handle == m_bufferingHandle && m_request != nullptr) m_source.stopAt(m_request, byteOf(position));
    return true;
}

bool MhegIcsBufferedStreamPlayer::selectVideoStream(int componentTag, int handle) {
    Locked hold(*this);
    if (m_playbackState < PlaybackReady || m_playbackState > PlaybackPaused || !has(handle)) return false;
    return m_mediaPlayer.selectVideoStream(componentTag);
}

bool MhegIcsBufferedStreamPlayer::selectAudioStream(int componentTag, int handle) {
    Locked hold(*this);
    if (m_playbackState < PlaybackReady || m_playbackState > PlaybackPaused || !has(handle)) return false;
    return m_mediaPlayer.selectAudioStream(componentTag);
}

bool MhegIcsBufferedStreamPlayer::setTrigger(int triggerId, int position, int handle) {
    Locked hold(*this);
    // Before a stream is prepared, any queued stream may set triggers; afterwards only the
    // prepared one may.
    if (!has(handle) || (m_playbackHandle != 0 && handle != m_playbackHandle)) return false;
    return m_mediaPlayer.setTrigger(triggerId, position);
}

// The handle is ignored: triggers are kept by the one media player, not per stream.
bool MhegIcsBufferedStreamPlayer::clearTrigger(int triggerId, int) {
    Locked hold(*this);
    m_mediaPlayer.clearTrigger(triggerId);
    return true;
}

bool MhegIcsBufferedStreamPlayer::clearAllTriggers(int) {
    Locked hold(*this);
    m_mediaPlayer.clearAllTriggers();
    return true;
}

// 0 for an unknown handle or a fetch that did not open, 1 while fetching, 2 when the data is
// complete.
int MhegIcsBufferedStreamPlayer::getBufferStatus(int handle) const {
    Locked hold(*this);
    auto record = find(handle);
    return record != m_records.end() ? record->bufferStatus : 0;
}

// ---- stopping ----

bool MhegIcsBufferedStreamPlayer::stop(int handle) {
    Locked hold(*this);
    stopping(handle, false);
    return true;
}

bool MhegIcsBufferedStreamPlayer::reset(int handle) {
    Locked hold(*this);
    stopping(handle, true);
    return true;
}

// Ends a stream according to its role. One being fetched loses its fetch, one in playback is
// stopped, and one merely queued is removed, together with a later stream whose fetch is still
// running.
void MhegIcsBufferedStreamPlayer::stopping(int handle, bool withReset) {
    auto record = find(handle);
    if (record == m_records.end()) return;
    if (handle == m_bufferingHandle) {
        // A stream that is also in playback keeps its record here; playbackStopped() removes it
        // once the media player has stopped.
        stopBuffering(handle != m_playbackHandle);
        if (handle == m_playbackHandle) stopPlayback(withReset);
    } else if (handle == m_playbackHandle) {
        stopPlayback(withReset);
    } else {
        bool bufferingLater = false;
        for (auto it = std::next(record); it != m_records.end(); ++it)
            if (it->handle == m_bufferingHandle && m_request != nullptr) bufferingLater = true;
        if (bufferingLater) stopBuffering(true);
        removeRecord(record, true);
    }
    // A pending key file is given up whichever stream was stopped.
    if (m_keyFilePending) forgetKeyFetch();
}

void MhegIcsBufferedStreamPlayer::forgetKeyFetch() {
    m_keyFileHandler.stop();
    m_keys.clearXKeyList();
    m_keyLocation.clear();
    // With the flag cleared, key results already posted to the command thread are ignored.
    m_keyFilePending = false;
}

// A reset finishes at once. A plain stop only asks the media player and waits in PlaybackStopping
// until its Stopped status leads to playbackStopped().
void MhegIcsBufferedStreamPlayer::stopPlayback(bool withReset) {
    if (withReset) {
        m_mediaPlayer.reset();
        playbackStopped();
        return;
    }
    if (m_playbackState == PlaybackIdle || m_playbackState == PlaybackStopping) return;
    m_mediaPlayer.stop();
    m_playbackState = PlaybackStopping;
}

// The stream is stopped once: every record of it goes, the one that played and a fetch again
// under its handle (a move outside the ring the host could not pause for), which would otherwise
// stay behind to be stopped a second time.
void MhegIcsBufferedStreamPlayer::playbackStopped() {
    m_playbackState = PlaybackIdle;
    reportPlayback(AnyMhegStreamPlayerClient::Stopped);
    // Only a fetch under the played handle is closed; a following stream goes on buffering.
    if (m_playbackHandle != 0 && m_bufferingHandle == m_playbackHandle) stopBuffering(false);
    // A loop, since a move can leave two records with the same handle next to each other.
    while (!m_records.empty() && m_records.front().handle == m_playbackHandle) {
        m_frontComplete = false;
        m_records.pop_front();
        m_guarded.release();
        noteFront();
    }
    auto stray = find(m_playbackHandle);
    if (stray != m_records.end()) removeRecord(stray, false);
    // Cleared last, because the steps above match records against it. From here on, late media
    // player statuses are dropped.
    m_playbackHandle = 0;
}

void MhegIcsBufferedStreamPlayer::stopWithError(int status, int handle) {
    // Queued before stopping() removes the record, so the client hears the error ahead of any
    // Stopped.
    report(handle, status);
    stopping(handle, false);
}

// ---- keys ----

bool MhegIcsBufferedStreamPlayer::keyDataAvailable() const { return m_keys.isAvailable() && m_keys.isValid(-1); }

bool MhegIcsBufferedStreamPlayer::keysInvalid() const { return m_keys.isAvailable() && !m_keys.isValid(-1); }

// A key file is fetched when no valid keys are held or when its location has the higher priority
// number: keys of priority 1 give way to a location of priority 2, but not to another of priority
// 1.
bool MhegIcsBufferedStreamPlayer::keyFileNeeded() const {
    return m_keyLocation.isAvailable() && (!keyDataAvailable() || m_keys.getPriority() < m_keyLocation.getPriority());
}

// ---- reports from other threads ----

void MhegIcsBufferedStreamPlayer::sourceStatus(unsigned requestId, AnyMhegIcsSourceClient::Status status) {
    // The request's number travels with the status so that the handler can recognise a request
    // closed in the meantime.
    m_poster.post([this, requestId, status] { handleSourceStatus(requestId, status); });
}

void MhegIcsBufferedStreamPlayer::sourceContentLength(unsigned requestId, unsigned long long length) {
    m_poster.post([this, requestId, length] { handleContentLength(requestId, length); });
}

void MhegIcsBufferedStreamPlayer::playerStatus(AnyMhegMediaPlayerClient::Status status) {
    // Counted when the status is reported, not when it is handled; the difference reveals a move
    // in between.
    unsigned moves = m_moves.load();
    m_poster.post([this, status, moves] { handlePlayerStatus(status, moves); });
}

void MhegIcsBufferedStreamPlayer::counterTrigger(int triggerId) {
    {
        // A plain lock in its own block: it is released before posting, and no client reports are
        // delivered on the calling thread.
        ZidadMutexLock hold(m_lock);
        if (!m_startedReported || m_playbackState != PlaybackPlaying) return;
    }
    m_poster.post([this, triggerId] { handleTrigger(triggerId); });
}

void MhegIcsBufferedStreamPlayer::keyFileData(bool keysFound) {
    m_poster.post([this, keysFound] { handleKeyFileData(keysFound); });
}

void MhegIcsBufferedStreamPlayer::keyFileError(int) {
    m_poster.post([this] { handleKeyFileError(); });
}

bool MhegIcsBufferedStreamPlayer::read(void* buffer, unsigned length, unsigned& count) {
    // Not under the player's lock: the media player reads while it holds its own lock, which a
    // seek takes under the player's.
    bool complete = m_frontComplete;
    // A full read is tried first. While the fetch goes on, too few bytes mean false and the media
    // player has to try again.
    if (m_guarded.read(buffer, length)) {
        count = length;
        return true;
    }
    if (!complete) return false;
    // Once the front stream is complete, its tail is handed out short: with 500 bytes left and
    // 1000 asked for, count is 500.
    count = m_guarded.readAny(buffer, length);
    return true;
}

// ---- command handlers (the command thread) ----

void MhegIcsBufferedStreamPlayer::handleSourceStatus(unsigned requestId, int status) {
    Locked hold(*this);
    // Drops what a closed or replaced request still had on its way.
    if (m_request == nullptr || m_request->id() != requestId || status > OtherFailure) return;
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %d: source status %d\n", m_bufferingHandle, status));
    switch (status) {
    case DataStarted:
        if (m_keyFilePending) break;
        if (keyFileNeeded()) {
            // ContentAvailable is held back until handleKeyFileData() has the keys.
            m_keyFilePending = m_keyFileHandler.start(m_keyLocation.getUrl(), 0, AnyMhegIcsSource::kNoEnd, m_keyLocation.getPriority());
            if (!m_keyFilePending) stopWithError(AnyMhegStreamPlayerClient::Error, m_bufferingHandle);
        } else if (keysInvalid()) {
            stopWithError(AnyMhegStreamPlayerClient::Error, m_bufferingHandle);
        } else {
            reportBuffering(AnyMhegStreamPlayerClient::ContentAvailable);
            // A fetch for the stream in playback comes from a move outside the ring, and its first
            // data completes that move.
            if (m_bufferingHandle == m_playbackHandle) completeSetPosition();
        }
        break;
    case Complete:
        // The record being fetched is the last one, since startBuffering() appends it and refuses
        // another while a request is open.
        if (!m_records.empty()) m_records.back().bufferStatus = 2;
        noteFront();
        // With a key file outstanding, the request stays open and handleKeyFileData() finishes the
        // job, recognising this case by buffer status 2.
        if (m_keyFilePending) break;
        // Reported before stopBuffering() clears the buffering handle.
        reportBuffering(AnyMhegStreamPlayerClient::BufferingComplete);
        stopBuffering(false);
        completeSetPosition();
        break;
    case ChannelUnavailable:
        stopWithError(AnyMhegStreamPlayerClient::ChannelUnavailable, m_bufferingHandle);
        break;
    case NetworkFailure:
    case HttpFailure:
        stopWithError(AnyMhegStreamPlayerClient::FetchFailed, m_bufferingHandle);
        break;
    default:
        stopWithError(AnyMhegStreamPlayerClient::Error, m_bufferingHandle);
        break;
    }
}

void MhegIcsBufferedStreamPlayer::handleContentLength(unsigned requestId, unsigned long long length) {
    Locked hold(*this);
    if (m_request == nullptr || m_request->id() != requestId) return;
    // Whole packets only: 1880100 bytes at 188 each give 10000. A count beyond INT_MAX is not
    // stored.
    unsigned long long positions = length / m_packetSize;
    if (!m_records.empty() && positions <= static_cast<unsigned long long>(INT_MAX))
        m_records.back().maxPosition = static_cast<int>(positions);
}

void MhegIcsBufferedStreamPlayer::handlePlayerStatus(int status, unsigned moves) {
    Locked hold(*this);
    if (m_playbackHandle == 0) return;
    if (status == AnyMhegMediaPlayerClient::EndOfData && moves != m_moves.load()) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("stream %d: end of data from before a move dropped\n", m_playbackHandle));
        return;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %d: media player status %d in state %d\n", m_playbackHandle, status,
                                                  m_playbackState));
    bool inBuffer = false;
    switch (status) {
    case AnyMhegMediaPlayerClient::Ready:
        if (m_playbackState != PlaybackStarting) break;
        m_playbackState = PlaybackReady;
        // The media player is held paused from Ready until play(), while the position is being
        // set.
        applyPause(true);
        // Started is reported here only if the ring already holds the position; after a new fetch
        // completeSetPosition() reports it.
        if (setPositionInternally(m_pendingPosition, inBuffer) && inBuffer) {
            m_startedReported = true;
            reportPlayback(AnyMhegStreamPlayerClient::Started);
        }
        break;
    case AnyMhegMediaPlayerClient::EndOfData:
        if (m_playbackState == PlaybackPlaying) {
            // Reported at the end of each pass, including those that loop() follows with another.
            reportPlayback(AnyMhegStreamPlayerClient::EndOfStream);
            loop();
        } else if (m_playbackState == PlaybackStarting) {
            setPositionInternally(m_pendingPosition, inBuffer);
        }
        break;
    case AnyMhegMediaPlayerClient::Stopped:
        // A stop that stopPlayback() did not ask for also ends the open fetch, whichever stream it
        // serves; after a requested stop, another stream's fetch carries on.
        if (m_playbackState != PlaybackStopping) stopBuffering(false);
        playbackStopped();
        break;
    case AnyMhegMediaPlayerClient::DataStarved:
    case AnyMhegMediaPlayerClient::DataFlowing:
        break;
    case AnyMhegMediaPlayerClient::HostEvent4:
        reportPlayback(AnyMhegStreamPlayerClient::HostEvent10);
        break;
    case AnyMhegMediaPlayerClient::HostEvent5:
        reportPlayback(AnyMhegStreamPlayerClient::HostEvent11);
        break;
    default:
        stopWithError(AnyMhegStreamPlayerClient::Error, m_playbackHandle);
        break;
    }
}

void MhegIcsBufferedStreamPlayer::handleTrigger(int triggerId) {
    Locked hold(*this);
    // Looked up when handled, so a trigger posted just before the stream stopped finds no record
    // and is dropped.
    auto record = find(m_playbackHandle);
    if (record != m_records.end() && record->client != nullptr) m_reports.push_back(Report{record->client, true, triggerId});
}

void MhegIcsBufferedStreamPlayer::handleKeyFileData(bool keysFound) {
    Locked hold(*this);
    // The key fetch may have been given up since this was posted.
    if (!m_keyFilePending) return;
    m_keyFilePending = false;
    if (!keysFound || !keyDataAvailable()) {
        reportBuffering(AnyMhegStreamPlayerClient::KeyError);
        return;
    }
    reportBuffering(AnyMhegStreamPlayerClient::ContentAvailable);
    if (m_bufferingHandle == m_playbackHandle) completeSetPosition();
    // The data finished while the keys were awaited, so the completion put off by
    // handleSourceStatus() is made up here.
    if (!m_records.empty() && m_records.back().bufferStatus == 2) {
        reportBuffering(AnyMhegStreamPlayerClient::BufferingComplete);
        stopBuffering(false);
        completeSetPosition();
    }
}

void MhegIcsBufferedStreamPlayer::handleKeyFileError() {
    Locked hold(*this);
    if (!m_keyFilePending) return;
    m_keyFilePending = false;
    reportBuffering(AnyMhegStreamPlayerClient::KeyError);
}

// ---- MhegIcsBufferedStreamPlayerProvider ----

MhegIcsBufferedStreamPlayerProvider::MhegIcsBufferedStreamPlayerProvider(AnyCommandThread& commands, MhegIcAccessRules& accessRules,
                                                                         MhegAuthTlsCertificates* certificates,
                                                                         std::function<bool()> threadRunning,
                                                                         const MhegNonBufferedHost& host)
    : m_poster(commands, std::move(threadRunning)),
      m_accessRules(accessRules),
      m_certificates(certificates != nullptr ? new MhegAuthTlsProvider(*certificates) : nullptr),
      m_host(host) {}

MhegIcsBufferedStreamPlayerProvider::~MhegIcsBufferedStreamPlayerProvider() { destroy(); }

bool MhegIcsBufferedStreamPlayerProvider::initialise() {
    m_ringMemory.reset(new (std::nothrow) unsigned char[kRingSize]);
    // Nothing else exists yet, so no teardown is needed; failures further down go through
    // destroy().
    if (m_ringMemory == nullptr) return false;
    m_ring.reset(new quolt::StaticCircularBuffer(m_ringMemory.get(), kRingSize));
    m_source.reset(new MhegIcsCurlReader(m_certificates.get(), m_accessRules));
    bool ok = m_source->initialise();
    if (ok) {
        m_ring->setWriteLimit(kWriteLimit);
        m_mediaPlayer.reset(new MhegDiruNonBufferedMediaPlayer(kPacketSize, m_host));
        // The media player and the stream player refer to each other, so both are constructed
        // before either is initialised.
        m_player.reset(new MhegIcsBufferedStreamPlayer(m_poster, kPacketSize, *m_ring, *m_source, *m_mediaPlayer));
        ok = m_mediaPlayer->initialise(*m_player) && m_player->initialise();
    }
    if (!ok) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("stream player not made\n"));
        destroy();
    }
    return ok;
}

// The reports still on their way go first (a reporting thread waiting for the command thread
// lets go); then the player stops the host's playback and closes its fetch while the media
// player and the source still run; the media player's thread ends before the source's.
void MhegIcsBufferedStreamPlayerProvider::destroy() {
    m_poster.close();
    if (m_player) m_player->destroy();
    if (m_mediaPlayer) m_mediaPlayer->destroy();
    if (m_source) m_source->destroy();
    // Released in reverse of their dependencies: the player holds references to the media player,
    // source and ring, and the ring works on the memory freed last.
    m_player.reset();
    m_mediaPlayer.reset();
    m_source.reset();
    m_ring.reset();
    m_ringMemory.reset();
}

// Every supported reference gets the same player, which the provider keeps owning; the pointer is
// valid until destroy(). Null before initialisation or for an unsupported URL.
AnyMhegStreamPlayer* MhegIcsBufferedStreamPlayerProvider::getStreamPlayer(const char* reference) {
    if (m_player == nullptr || reference == nullptr) return nullptr;
    if (!MhegIcsCurlReader::isUrlSupported(FileReference(reference))) return nullptr;
    return m_player.get();
}
