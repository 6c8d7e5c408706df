/*
 * Turns the host's call-backs and the timers' ticks into messages on one queue, which threadMain
 * works through one at a time. Data requests go to serve, which reads from the data source and
 * completes them; statuses and ticks update the state and position, and what the client must hear
 * is gathered in a Reports and sent once m_lock is free. m_lock guards state, client, position and
 * triggers, while m_deliveryLock, taken before it, keeps serve and a flush apart. initialise comes
 * before start, start works only from Idle, and setPosition only while Paused. After stop, the
 * player is Idle again once the host's stopped status is handled or reset is called.
 */
#include "mheg/host/MhegDiruNonBufferedMediaPlayer.h"

#include "ivra/diru/DiruInteractionChannel.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

static QuoltTracer s_tracer("mheg_media_player", false);

// ---- MhegCounterTriggers ----

bool MhegCounterTriggers::setTrigger(int triggerId, int position) {
    // An id that is already known is moved in place, so ids stay unique and the trigger keeps its
    // place in the firing order.
    for (Trigger& trigger : m_triggers)
        if (trigger.id == triggerId) {
            trigger.position = position;
            return true;
        }
    m_triggers.push_back(Trigger{triggerId, position});
    return true;
}

void MhegCounterTriggers::clearTrigger(int triggerId) {
    m_triggers.erase(std::remove_if(m_triggers.begin(), m_triggers.end(), [&](const Trigger& t) { return t.id == triggerId; }),
                     m_triggers.end());
}

std::vector<int> MhegCounterTriggers::updatePosition(int position) {
    std::vector<int> fired;
    // The new position becomes the next starting point even when it is lower, so triggers passed a
    // second time fire again. With last at 100, an update to 150 fires triggers at 101 and 150 but
    // not one at 100.
    int last = m_last;
    m_last = position;
    if (position <= last) return fired;
    for (const Trigger& trigger : m_triggers)
        if (trigger.position > last && trigger.position <= position) fired.push_back(trigger.id);
    return fired;
}

// ---- the host ----

const MhegNonBufferedHost& MhegNonBufferedHost::diru() {
    // The initialiser fills the fields by position, so this order must follow the order of the
    // members in MhegNonBufferedHost.
    static const MhegNonBufferedHost host = {
        DIRU_NonBufferedMediaPlayerPlay,  DIRU_NonBufferedMediaPlayerRequestComplete, DIRU_NonBufferedMediaPlayerFlush,
        DIRU_NonBufferedMediaPlayerStop,  DIRU_NonBufferedMediaPlayerPause,           DIRU_NonBufferedMediaPlayerGetPosition,
        DIRU_NonBufferedMediaPlayerSelectVideoStream, DIRU_NonBufferedMediaPlayerSelectAudioStream,
        DIRU_NonBufferedMediaPlayerDecryptionKeys};
    return host;
}

// ---- MhegDiruNonBufferedMediaPlayer ----

MhegDiruNonBufferedMediaPlayer::MhegDiruNonBufferedMediaPlayer(unsigned packetSize, const MhegNonBufferedHost& host)
    : m_host(host), m_packetSize(packetSize == 0 ? 188 : packetSize) {}

bool MhegDiruNonBufferedMediaPlayer::initialise(AnyMhegMediaPlayerDataSource& source) {
    // The running thread uses m_source without taking m_lock, so the source is not exchanged under
    // it.
    if (m_thread.isStarted()) return false;
    m_source = &source;
    // Both locks and the queue must exist before the thread starts, because threadMain receives
    // from the queue at once.
    if (!m_lock.initialise() || !m_deliveryLock.initialise() || !m_queue.initialise(kQueueLength)) return false;
    // The position is polled on timers: one more user of the timer service while this runs.
    if (!m_timerUser) m_timerUser = QuoltTimerInitialise() != 0;
    return m_timerUser && m_thread.initialise(this, kStackSize, kPriority, "MhegDiruMediaPlayer");
}

// Asks the thread to leave through the queue before terminating it, then cancels the timers before
// this user of the timer service is given up. m_timerUser pairs one terminate with one successful
// initialise, so the destructor's call after an explicit destroy does not release a second time.
void MhegDiruNonBufferedMediaPlayer::destroy() {
    if (m_thread.isStarted()) {
        ZIDAD_Message message = {{Terminate, 0, 0}};
        m_queue.send(message);
        m_thread.terminate();
    }
    if (m_lock.isInitialised()) {
        ZidadMutexLock hold(m_lock);
        cancelTimersLocked();
    }
    if (m_timerUser) QuoltTimerTerminate();
    m_timerUser = false;
}

MhegDiruNonBufferedMediaPlayer::State MhegDiruNonBufferedMediaPlayer::state() const {
    ZidadMutexLock hold(m_lock);
    return m_state;
}

void MhegDiruNonBufferedMediaPlayer::cancelTimersLocked() {
    quolt::cancelTimer(m_periodic);
    quolt::cancelTimer(m_oneShot);
    m_periodic = nullptr;
    m_oneShot = nullptr;
}

void MhegDiruNonBufferedMediaPlayer::startTimerLocked(bool oneShot) {
    // Cancelling first leaves at most one timer running. The one-shot carries id 1 and the
    // periodic timer id 0, which is how handleTimer tells them apart.
    cancelTimersLocked();
    if (oneShot) m_oneShot = quolt::setTimer(*this, kResumeDelayMs, 1, false);
    else m_periodic = quolt::setTimer(*this, kPeriodMs, 0, true);
}

// Makes position the base that the host's played packets are added to, so it belongs right after a
// play or a flush. The triggers' last position is set without an update: a jump from 100 to 5000
// fires nothing in between.
void MhegDiruNonBufferedMediaPlayer::moveToLocked(int position) {
    m_basePosition = position;
    m_packetsPlayed = 0;
    m_position = m_endPosition >= 0 ? std::min(position, m_endPosition) : position;
    m_triggers.setPosition(m_position);
}

void MhegDiruNonBufferedMediaPlayer::updatePositionLocked(Reports& reports) {
    uint64_t bytes = 0;
    // When the host gives no position, the last known one stands and no trigger fires.
    if (!m_host.getPosition(&bytes)) return;
    // Division drops a packet played only in part. With 188-byte packets, a base of 1000 and 37600
    // bytes played, the position is 1000 + 200 = 1200; an end position of 1150 would hold it at
    // 1150. A negative end position means no limit.
    m_packetsPlayed = static_cast<int>(bytes / m_packetSize);
    int position = m_basePosition + m_packetsPlayed;
    if (m_endPosition >= 0) position = std::min(position, m_endPosition);
    m_position = position;
    std::vector<int> fired = m_triggers.updatePosition(position);
    reports.triggers.insert(reports.triggers.end(), fired.begin(), fired.end());
}

// Must be called without m_lock. The client is the one copied when the reports were gathered, and
// null if there was none then.
void MhegDiruNonBufferedMediaPlayer::deliver(const Reports& reports) {
    if (reports.client == nullptr) return;
    for (AnyMhegMediaPlayerClient::Status status : reports.statuses) reports.client->playerStatus(status);
    for (int trigger : reports.triggers) reports.client->counterTrigger(trigger);
}

bool MhegDiruNonBufferedMediaPlayer::start(int endPosition, AnyMhegMediaPlayerClient& client) {
    ZidadMutexLock hold(m_lock);
    // Stopping is refused too: a new start has to wait until the host's stopped status has been
    // handled, or for a reset.
    if (m_state != Idle) return false;
    AnyMhegMediaPlayerClient* previous = m_client;
    int previousEnd = m_endPosition;
    m_client = &client;
    m_starved = false;
    m_endGiven = false;
    // Set before moveToLocked, which limits the position by it.
    m_endPosition = endPosition;
    moveToLocked(0);
    // If the host refuses, the former client and end position are put back and the state stays
    // Idle, so start can be tried again.
    if (m_host.play(requestCallback, statusCallback, this) != 1) {
        m_client = previous;
        m_endPosition = previousEnd;
        return false;
    }
    m_state = Playing;
    startTimerLocked(false);
    trace_output(&s_tracer, 4, 1, 0, trace_string("playing, end position %d\n", endPosition));
    return true;
}

bool MhegDiruNonBufferedMediaPlayer::pause(bool pause) {
    ZidadMutexLock hold(m_lock);
    int answer = m_host.pause(pause ? 1 : 0);
    trace_output(&s_tracer, 4, 1, 0, trace_string("%s in state %d: host answers %d\n", pause ? "pause" : "resume", m_state, answer));
    // An answer of 0 leaves state and timer as they were. Any other answer moves the state, but
    // only 1 is passed on as success.
    if (answer != 0) {
        if (pause) {
            m_state = Paused;
            cancelTimersLocked();
        } else {
            m_state = Playing;
            startTimerLocked(true);
        }
    }
    return answer == 1;
}

void MhegDiruNonBufferedMediaPlayer::stop() {
    ZidadMutexLock hold(m_lock);
    trace_output(&s_tracer, 4, 1, 0, trace_string("stop in state %d\n", m_state));
    // Only a playing or paused player is stopped, so a second call while Stopping does not reach
    // the host again. The client is kept here because it still has to be told Stopped, which
    // handleHostStatus does when the host confirms.
    if (m_state != Playing && m_state != Paused) return;
    cancelTimersLocked();
    m_host.stop();
    m_state = Stopping;
}

// Goes to Idle at once without calling the host. With the client gone, a status handled later is
// dropped at the top of handleHostStatus.
void MhegDiruNonBufferedMediaPlayer::reset() {
    ZidadMutexLock hold(m_lock);
    cancelTimersLocked();
    m_state = Idle;
    m_client = nullptr;
}

void MhegDiruNonBufferedMediaPlayer::setPosition(int position) {
    // Same order as in serve, which takes m_lock while holding the delivery lock; the reverse
    // order here could deadlock the two.
    ZidadMutexLock delivery(m_deliveryLock);
    ZidadMutexLock hold(m_lock);
    if (m_state != Paused) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("position %d not taken in state %d\n", position, m_state));
        return;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("flushed for position %d\n", position));
    // Makes requests stamped earlier stale. A request stamped 3 is compared with 4 after this
    // step, and serve completes it with 0 bytes.
    ++m_generation;
    m_endGiven = false;
    m_host.flush();
    moveToLocked(position);
}

bool MhegDiruNonBufferedMediaPlayer::getPosition(int& position) {
    ZidadMutexLock hold(m_lock);
    // Gives the position of the last poll or move and does not ask the host, so during steady play
    // it can lag by about one 250 ms period.
    position = m_position;
    return true;
}

void MhegDiruNonBufferedMediaPlayer::setEndPosition(int position) {
    ZidadMutexLock hold(m_lock);
    // Only stored here: the current position is not cut back until the next poll or move, and
    // serve looks at the new end with its next request.
    m_endPosition = position;
}

bool MhegDiruNonBufferedMediaPlayer::selectVideoStream(int index) { return m_host.selectVideoStream(index) == 1; }
bool MhegDiruNonBufferedMediaPlayer::selectAudioStream(int index) { return m_host.selectAudioStream(index) == 1; }

bool MhegDiruNonBufferedMediaPlayer::decryptionKeys(const AnyMhegIcsXKeyData* keys) {
    ZidadMutexLock hold(m_lock);
    if (m_state != Playing || keys == nullptr) return false;
    std::vector<int> pids;
    std::string iv, odd, even;
    if (!keys->copyKeys(pids, iv, odd, even)) return false;
    // The structure points into the local vector and strings, so its pointers hold only until this
    // function returns.
    DIRU_IcsDecryptionData data;
    data.pids = pids.data();
    data.pidCount = static_cast<int>(pids.size());
    data.iv = {static_cast<uint32_t>(iv.size()), reinterpret_cast<const unsigned char*>(iv.data())};
    data.oddKey = {static_cast<uint32_t>(odd.size()), reinterpret_cast<const unsigned char*>(odd.data())};
    data.evenKey = {static_cast<uint32_t>(even.size()), reinterpret_cast<const unsigned char*>(even.data())};
    return m_host.decryptionKeys(&data) == 1;
}

bool MhegDiruNonBufferedMediaPlayer::setTrigger(int triggerId, int position) {
    ZidadMutexLock hold(m_lock);
    return m_triggers.setTrigger(triggerId, position);
}

void MhegDiruNonBufferedMediaPlayer::clearTrigger(int triggerId) {
    ZidadMutexLock hold(m_lock);
    m_triggers.clearTrigger(triggerId);
}

void MhegDiruNonBufferedMediaPlayer::clearAllTriggers() {
    ZidadMutexLock hold(m_lock);
    m_triggers.clearAllTriggers();
}

// ---- call-backs ----

zidad_bool MhegDiruNonBufferedMediaPlayer::requestCallback(void* request, unsigned char* buffer, unsigned size, void* userData) {
    // userData is the player that start handed to the host's play function. A result of 0 tells
    // the host that the request could not be queued within kRequestWaitMs.
    if (userData == nullptr) return 0;
    Request wrapped;
    wrapped.handle = request;
    wrapped.buffer = buffer;
    wrapped.size = size;
    return static_cast<MhegDiruNonBufferedMediaPlayer*>(userData)->postRequest(wrapped, true) ? 1 : 0;
}

void MhegDiruNonBufferedMediaPlayer::statusCallback(DIRU_NonBufferedMediaPlayerStatus_t status, void* userData) {
    if (userData == nullptr) return;
    ZIDAD_Message message = {{HostStatus, static_cast<uintptr_t>(status), 0}};
    static_cast<MhegDiruNonBufferedMediaPlayer*>(userData)->m_queue.sendTimeout(message, kRequestWaitMs);
}

void MhegDiruNonBufferedMediaPlayer::timeout(int timerId) {
    // A wait of 0 keeps the timer call-back from blocking on a full queue; with the periodic
    // timer, the next tick polls again.
    ZIDAD_Message message = {{TimerFired, static_cast<uintptr_t>(timerId), 0}};
    m_queue.sendTimeout(message, 0);
}

bool MhegDiruNonBufferedMediaPlayer::postRequest(const Request& request, bool fromHost) {
    {
        ZidadMutexLock hold(m_lock);
        // There is one slot, and the message itself carries no data. If a second request replaces
        // the first before the thread takes it, the second message finds the slot invalid and is
        // skipped. A retry from serve keeps its old generation, so a flush in the meantime still
        // makes it stale.
        m_pending = request;
        if (fromHost) m_pending.generation = m_generation;
    }
    // Sent after m_lock is released: the send may wait for room, and the thread needs that lock to
    // empty the queue.
    ZIDAD_Message message = {{DataRequest, 0, 0}};
    return m_queue.sendTimeout(message, kRequestWaitMs);
}

// ---- the thread ----

void MhegDiruNonBufferedMediaPlayer::threadMain() {
    ZIDAD_Message message;
    while (m_queue.receive(message)) {
        switch (message.word[0]) {
        case Terminate:
            // Empties the queue without handling what is left, so nothing is served or reported
            // after Terminate.
            while (m_queue.receiveTimeout(message, 0)) {
            }
            return;
        case DataRequest: {
            Request request;
            {
                ZidadMutexLock hold(m_lock);
                request = m_pending;
                m_pending.invalidate();
            }
            if (request.isValid()) serve(request);
            break;
        }
        case HostStatus:
            handleHostStatus(static_cast<int>(message.word[1]));
            break;
        case TimerFired:
            handleTimer(static_cast<int>(message.word[1]));
            break;
        default:
            break;
        }
    }
}

void MhegDiruNonBufferedMediaPlayer::serve(const Request& request) {
    bool served = false;
    {
        // A flush waits for the request being served: its bytes reach the host before the flush
        // or, once the player is paused for one, are not read at all. A request the host made
        // before a flush gets nothing.
        ZidadMutexLock delivery(m_deliveryLock);
        State state;
        int position, endPosition;
        bool stale;
        {
            ZidadMutexLock hold(m_lock);
            state = m_state;
            position = m_position;
            endPosition = m_endPosition;
            stale = request.generation != m_generation;
        }
        if (state != Playing || stale) {
            // The host still gets an answer, with 0 bytes and no end of data, so that the request
            // does not stay open.
            m_host.requestComplete(request.handle, 0, 0);
            return;
        }
        // Rounds down to whole packets: a 1000-byte buffer with 188-byte packets asks for 940
        // bytes. A buffer smaller than one packet gives 0, which skips the read and counts as not
        // served.
        unsigned wanted = request.size - request.size % m_packetSize;
        if (wanted > 0) {
            unsigned count = 0;
            if (m_source->read(request.buffer, wanted, count)) {
                count -= count % m_packetSize;
                // The end is flagged once the played position, as last polled, has reached the end
                // position, or when the source returns less than was asked. With 940 wanted, a
                // read of 700 is cut to 564 bytes and marked as the end.
                bool end = (endPosition >= 0 && position >= endPosition) || count < wanted;
                served = m_host.requestComplete(request.handle, count, end ? 1 : 0) == 1;
                if (served && end) {
                    ZidadMutexLock hold(m_lock);
                    // The host's end-of-data status arrives through the queue on this same thread,
                    // so it is handled after this is set.
                    m_endGiven = true;
                }
            }
        }
    }
    Reports reports;
    {
        ZidadMutexLock hold(m_lock);
        reports.client = m_client;
        // Only a change is reported: a request retried ten times while data is lacking gives one
        // DataStarved, then one DataFlowing when it is served.
        bool wasStarved = m_starved;
        m_starved = !served;
        if (served && wasStarved) reports.statuses.push_back(AnyMhegMediaPlayerClient::DataFlowing);
        if (!served && !wasStarved) reports.statuses.push_back(AnyMhegMediaPlayerClient::DataStarved);
    }
    deliver(reports);
    if (!served) {
        // An unserved request was not completed, so it goes back into the slot to be tried again.
        // The sleep is outside both locks, leaving other calls free to run meanwhile.
        postRequest(request, false);
        ZIDAD_Sleep(kRetryMs);
    }
}

void MhegDiruNonBufferedMediaPlayer::handleHostStatus(int status) {
    Reports reports;
    {
        ZidadMutexLock hold(m_lock);
        if (m_client == nullptr) return;
        reports.client = m_client;
        switch (status) {
        case DIRU_NBMP_STATUS_READY:
            reports.statuses.push_back(AnyMhegMediaPlayerClient::Ready);
            break;
        case DIRU_NBMP_STATUS_END_OF_DATA:
            if (!m_endGiven) {
                trace_output(&s_tracer, 4, 1, 0, trace_string("end of data from before a flush dropped\n"));
                return;
            }
            // A last poll fires the triggers passed since the previous tick, which would otherwise
            // be missed at the end of the stream.
            updatePositionLocked(reports);
            reports.statuses.push_back(AnyMhegMediaPlayerClient::EndOfData);
            break;
        case DIRU_NBMP_STATUS_STOPPED:
            reports.statuses.push_back(AnyMhegMediaPlayerClient::Stopped);
            cancelTimersLocked();
            // The local copy in reports still reaches the client after m_client is cleared. As the
            // state is Idle before Stopped is delivered, the client can call start from within
            // that report.
            m_state = Idle;
            m_client = nullptr;
            break;
        case DIRU_NBMP_STATUS_ERROR:
            reports.statuses.push_back(AnyMhegMediaPlayerClient::Error);
            break;
        case DIRU_NBMP_STATUS_UNDERFLOW:
            reports.statuses.push_back(AnyMhegMediaPlayerClient::HostEvent4);
            break;
        case DIRU_NBMP_STATUS_RESUMED:
            reports.statuses.push_back(AnyMhegMediaPlayerClient::HostEvent5);
            break;
        default:
            return;
        }
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("host status %d\n", status));
    // Triggers fired by the final position update come before the end of data.
    for (int trigger : reports.triggers) reports.client->counterTrigger(trigger);
    for (AnyMhegMediaPlayerClient::Status s : reports.statuses) reports.client->playerStatus(s);
}

void MhegDiruNonBufferedMediaPlayer::handleTimer(int timerId) {
    Reports reports;
    {
        ZidadMutexLock hold(m_lock);
        // A timer cancelled after it fired may still deliver: only a running player counts.
        if (m_state != Playing) return;
        reports.client = m_client;
        updatePositionLocked(reports);
        // Id 1 is the one-shot set by a resume, which hands over to the periodic timer: polls come
        // about 500, 750 and 1000 ms after the resume.
        if (timerId == 1) startTimerLocked(false);
    }
    deliver(reports);
}
