/*
 * Plays one file on its own thread: the parser yields packets, the first packet of a selected
 * stream type brings a decoder and renderer for it, and later packets go to that type's runner.
 * init() has to succeed before play() can start the thread, whose loop picks discovery, parsing or
 * idle by the path state. The setters change a path between reconfigure() and endReconfigure(),
 * which hold the thread off with a busy flag and the state lock. Runner and renderer pointers have
 * locks of their own, and an idle thread waits on a message queue until a state change wakes it.
 */
#include "media/framework/DataPath.h"

#include "media/framework/ActiveDecoderRunner.h"
#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyRenderer.h"
#include "media/framework/AnySource.h"
#include "media/framework/ComponentPool.h"
#include "media/framework/PassiveDecoderRunner.h"
#include "media/framework/ReferenceClockManager.h"
#include "media/framework/SourceCache.h"
#include "utilities/QuoltTracer.h"

#include <strings.h>

namespace Media {
namespace {
QuoltTracer s_tracer("DataPath", false);
// Shared by all paths and atomic, so a value set from another thread counts from the next sleep
// on.
std::atomic<unsigned> s_passMs{DataPath::PASS_MS};
}  // namespace

void DataPath::setPassMs(unsigned ms) { s_passMs = ms; }

DataPath::DataPath(AnySource* source, AnyParser* parser, DecoderPool* decoders, RendererPool* renderers, AnyDataPathObserver* observer,
                   ReferenceClockManager* clock)
    : m_source(source),
      m_parser(parser),
      m_decoders(decoders),
      m_renderers(renderers),
      m_observer(observer),
      m_trick(parser, source),
      m_clock(clock) {}

// A repeated call after success returns true at once. After a failure m_initialised stays false,
// so play() refuses to start and the destructor skips the thread shutdown.
bool DataPath::init() {
    if (m_initialised) return true;
    if (m_parser == nullptr || m_source == nullptr) return false;
    if (!m_packetMemory.init(m_parser->packetBufferSize()) || !m_rendererLock.initialise() || !m_params.initialise()) return false;
    m_queue = ZIDAD_MessageQueueCreate(QUEUE_SIZE);
    if (m_queue == nullptr) return false;
    m_initialised = true;
    return true;
}

DataPath::~DataPath() {
    if (m_initialised) {
        // Set before the runners are unlocked, so that a packet copy interrupted by the shutdown
        // does not send the source back to read that packet again.
        m_closing = true;
        int state = m_state;
        if (state != PATH_CREATED && state != PATH_STOPPED) {
            std::unique_lock<std::mutex> hold = reconfigure();
            changeStateUnlocked(PATH_STOPPED);
            endReconfigure(hold);
        }
        // The thread uses the parser, the source, the runners and the queue until it exits, so
        // nothing may be released before this wait is over.
        if (m_threadStarted) m_thread.waitForExit();
    }
    clear();
    if (m_queue != nullptr) ZIDAD_MessageQueueDestroy(m_queue);
}

// Takes no state lock, since the thread has ended or was not started. A parser that reports itself
// as embedded is not deleted here.
void DataPath::clear() {
    if (m_parser != nullptr && !m_parser->isEmbeddedParser()) delete m_parser;
    m_parser = nullptr;
    bool removed[STREAM_TYPE_COUNT] = {};
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_runner[type] == nullptr) continue;
        // An embedded renderer is handed out by the decoder, so it is closed before the runner
        // that was given this decoder is deleted.
        if (m_renderer[type] != nullptr && m_renderer[type]->isEmbeddedRenderer()) {
            m_renderer[type]->closeRenderer();
            m_renderer[type] = nullptr;
        }
        delete takeRunner(type);
        removed[type] = true;
    }
    // The lock may not exist yet: when the packet memory fails in init(), the renderer lock is not
    // initialised at all.
    if (m_rendererLock.isInitialised()) m_rendererLock.lock();
    for (AnyRenderer*& renderer : m_renderer) {
        if (renderer != nullptr) renderer->closeRenderer();
        renderer = nullptr;
    }
    if (m_rendererLock.isInitialised()) m_rendererLock.unlock();
    // The observer is told after the renderer lock is released, and only about types that had a
    // runner.
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (removed[type] && m_observer != nullptr) m_observer->notifyStreamUpdate(type, DISCOVERY_REMOVED);
    }
    delete m_source;
    m_source = nullptr;
}

// Starts the thread only from PATH_CREATED, after init() and with at least one index selected. In
// any other case the path is put into PATH_STOPPED and false is returned.
bool DataPath::play() {
    std::lock_guard<std::mutex> hold(m_stateLock);
    if (m_state == PATH_CREATED && m_initialised) {
        // The state changes before the thread exists, so the loop finds discovery on its first
        // look. The state lock held here keeps discoveryStep() waiting until the fields below are
        // set.
        m_state = PATH_DISCOVERY;
        if (m_params.hasAnyIndex() && m_thread.initialise(this, 16384, 2, "DataPath")) {
            m_threadStarted = true;
            m_awaitsPlay = false;
            return true;
        }
    }
    changeStateUnlocked(PATH_STOPPED);
    return false;
}

// Letter case is ignored, so "Song.MP3" and "song.mp3" count as the same file. A null name matches
// nothing.
bool DataPath::sameFileSpec(const char* filespec) {
    if (filespec == nullptr || m_source == nullptr) return false;
    const char* own = m_source->filespec();
    return own != nullptr && strcasecmp(own, filespec) == 0;
}

int DataPath::runnerCount() {
    int count = 0;
    for (AnyDecoderRunner* runner : m_runner) count += runner != nullptr ? 1 : 0;
    return count;
}

// Counts runners, not selected indexes, so a type still waiting for its first packet does not
// count. With both an audio and a video runner the answer is STREAM_NONE.
int DataPath::singleStreamType() {
    int found = STREAM_NONE;
    int count = 0;
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_runner[type] != nullptr) {
            found = type;
            ++count;
        }
    }
    return count == 1 ? found : STREAM_NONE;
}

// Takes no lock itself: the callers hold the state lock. The exchange yields the old state in the
// same step, and a wake message is sent only if that was PATH_IDLE, the one state in which the
// thread waits on the queue.
void DataPath::changeStateUnlocked(int state) {
    int old = m_state.exchange(state);
    if (old == PATH_IDLE && m_queue != nullptr) {
        ZIDAD_Message wake = {{0, 0, 0}};
        ZIDAD_MessageSend(m_queue, &wake, 0);
    }
}

// Goes by the selected indexes, not by the runners: a type still in discovery is told as well,
// while one whose index was removed no longer hears anything.
void DataPath::tellSelected(PlaybackEvent event) {
    if (m_observer == nullptr) return;
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_params.hasIndexForType(type)) m_observer->notifyPlaybackEvent(type, event);
    }
}

// Called by the runners. Every event other than RUNNER_FAILED is passed on as PLAYBACK_FINISHED.
void DataPath::notify(int streamType, RunnerEvent event) {
    if (m_observer == nullptr) return;
    m_observer->notifyPlaybackEvent(streamType, event == RUNNER_FAILED ? PLAYBACK_ERROR : PLAYBACK_FINISHED);
}

void DataPath::threadMain() {
    tellSelected(PLAYBACK_STARTED);
    for (;;) {
        if (m_state == PATH_STOPPED) break;
        // The thread sleeps without the state lock, then stays away from it while a setter is
        // busy; otherwise it could take the lock again ahead of that setter.
        ZIDAD_Sleep(s_passMs);
        while (m_busy) ZIDAD_Sleep(s_passMs);
        // The state is read here without the lock and may change before a step begins, so each
        // step checks it again once it holds the lock.
        switch (m_state) {
        case PATH_PARSING: parsingStep(); break;
        case PATH_IDLE: {
            std::unique_lock<std::mutex> hold(m_stateLock);
            if (m_state == PATH_IDLE) idleStep(hold);
            break;
        }
        case PATH_DISCOVERY: discoveryStep(); break;
        default: break;
        }
        if (m_state == PATH_STOPPED) break;
    }
    tellSelected(PLAYBACK_STOPPED);
}

// Entered and left with the lock held. It is released during the wait, because a setter needs it
// to change the state and send the wake message.
void DataPath::idleStep(std::unique_lock<std::mutex>& hold) {
    for (;;) {
        hold.unlock();
        ZIDAD_Message message;
        int got = ZIDAD_MessageGet(m_queue, &message, -1);
        hold.lock();
        // No message was received: the thread's loop looks at the state again and comes back here
        // if the path is still idle.
        if (got == 0) return;
        // A wake message counts only if the state has really moved on; a change from idle to idle
        // sends one too, and the wait then goes on.
        if (message.word[0] == 0 && m_state != PATH_IDLE) break;
    }
    // Several changes may have queued more than one wake. The rest are emptied here, so they do
    // not pile up in a queue of QUEUE_SIZE entries.
    ZIDAD_Message stale;
    while (ZIDAD_MessageGet(m_queue, &stale, 0) != 0) {
    }
}

// True means that reading may go on. The position comes from the video runner, or from the audio
// runner if there is no video; without a runner or a known position there is nothing to measure,
// so the start of discovery is not held up.
bool DataPath::cachedEnough() {
    if (!m_source->isCached()) return true;
    AnyDecoderRunner* runner = m_runner[STREAM_VIDEO] != nullptr ? m_runner[STREAM_VIDEO] : m_runner[STREAM_AUDIO];
    if (runner == nullptr) return true;
    int64_t position = runner->lastPacketPositionNonBlocking();
    if (position == -1) return true;
    if (m_source->getSourceType() != 1 && !isSourceCachedEnoughForPlayback(m_source, static_cast<uint64_t>(position))) {
        // Reported once per shortage, not on every retry. With the default pass a retry follows
        // after about 350 ms: 250 ms here and 100 ms in the thread's loop.
        if (!m_underrunReported) {
            m_underrunReported = true;
            tellSelected(PLAYBACK_UNDERRUN);
        }
        m_enoughData = false;
        ZIDAD_Sleep(UNDERRUN_RETRY_MS);
        return false;
    }
    // m_enoughData starts as true, so this event is sent only after a shortage and not at the
    // first read.
    if (!m_enoughData) {
        m_enoughData = true;
        tellSelected(PLAYBACK_ENOUGH_DATA);
    }
    m_underrunReported = false;
    return true;
}

// READ_WAIT means try again on a later pass, READ_NONE means the data has ended or there is no
// parser. The packet is non-null only with READ_PACKET, and the caller then has to delete it.
DataPath::ReadResult DataPath::readPacket(AnyRawPacket*& packet) {
    packet = nullptr;
    if (!cachedEnough()) return READ_WAIT;
    if (m_parser == nullptr) return READ_NONE;
    packet = m_parser->readPacket(&m_params, &m_packetMemory);
    return packet != nullptr ? READ_PACKET : READ_NONE;
}

// Leaves discovery once each selected type has a runner. With audio and video selected and only
// audio attached, the state stays as it is until video gets a runner or loses its index.
void DataPath::reevaluate() {
    if (!m_params.hasAnyIndex()) {
        changeStateUnlocked(PATH_STOPPED);
        tellSelected(PLAYBACK_ERROR);
        return;
    }
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_params.hasIndexForType(type) && m_runner[type] == nullptr) return;
    }
    changeStateUnlocked(PATH_PARSING);
}

void DataPath::endOfDiscoveryData() {
    if (m_parser == nullptr) {
        changeStateUnlocked(PATH_STOPPED);
        tellSelected(PLAYBACK_ERROR);
        return;
    }
    noMoreDataStep();
}

// Handles one packet under the state lock. Packets of types that are not selected are dropped and
// do not count towards the discovery limit.
void DataPath::discoveryStep() {
    std::lock_guard<std::mutex> hold(m_stateLock);
    if (m_state != PATH_DISCOVERY) return;
    // A false from handleTrickMode() is treated like the end of the data.
    if (m_trick.isInTrickMode() && !m_trick.handleTrickMode()) {
        endOfDiscoveryData();
        return;
    }
    AnyRawPacket* packet = nullptr;
    ReadResult read = readPacket(packet);
    if (read == READ_WAIT) return;
    if (read == READ_NONE) {
        endOfDiscoveryData();
        return;
    }
    if (m_trick.isInTrickMode() && !m_trick.isPacketRequired(packet)) {
        deleteRawPacket(packet);
        return;
    }
    int type = packet->streamType();
    if (type >= 0 && type < STREAM_TYPE_COUNT && m_params.hasIndexForType(type)) {
        if (m_runner[type] != nullptr) {
            queueRawPacket(type, packet);
            // Counts packets of types that already have a runner. If audio is attached and the
            // selected video does not turn up, video is given up after 200 audio packets, about 20
            // seconds at 100 ms a pass.
            if (++m_discoveryCount >= DISCOVERY_PACKET_LIMIT) {
                m_discoveryCount = 0;
                for (int other = 0; other < STREAM_TYPE_COUNT; ++other) {
                    if (m_params.hasIndexForType(other) && m_runner[other] == nullptr) removeTypeOnError(other);
                }
            }
        } else if (!attach(packet)) {
            // Removing the type also removes its index, so reevaluate() does not go on waiting for
            // a runner that cannot be made.
            removeTypeOnError(type);
        }
        reevaluate();
    }
    // The packet stays the path's own even after it was queued, since the runner works from a
    // copy.
    deleteRawPacket(packet);
}

// The parser's own decoder comes before one from the pool, and the decoder's own renderer before
// one from the pool. On success the packet that led here is queued too, so the stream does not
// lose its first packet.
bool DataPath::attach(AnyRawPacket* packet) {
    int type = packet->streamType();
    AnyDecoder* embedded = m_parser->embeddedDecoder(type);
    AnyDecoder* decoder = embedded != nullptr ? embedded : (m_decoders != nullptr ? m_decoders->findDecoder(packet) : nullptr);
    if (decoder == nullptr) return false;
    AnyRenderer* renderer = decoder->embeddedRenderer(type);
    if (renderer == nullptr && m_renderers != nullptr) renderer = m_renderers->findRenderer(type);
    // The renderer is opened before a runner is built on it; if any part fails, the type is left
    // without this decoder.
    if (renderer == nullptr || !renderer->openRenderer(m_clock) || !setDecoderAndRenderer(decoder, renderer, type, true)) {
        // An embedded decoder comes from the parser and must not be deleted here; one from the
        // pool is this method's to delete.
        if (decoder != embedded) delete decoder;
        return false;
    }
    queueRawPacket(type, packet);
    return true;
}

// Replaces what a type has: the old runner goes first, then the new one is built and the renderer
// exchanged. A null decoder and renderer just remove the type. With report false the observer does
// not hear of the exchange.
bool DataPath::setDecoderAndRenderer(AnyDecoder* decoder, AnyRenderer* renderer, int type, bool report) {
    if (m_runner[type] != nullptr) {
        if (m_renderer[type] != nullptr && m_renderer[type]->isEmbeddedRenderer()) {
            ZidadMutexLock hold(m_rendererLock);
            m_renderer[type]->closeRenderer();
            m_renderer[type] = nullptr;
        }
        // The trick mode helper keeps a pointer to the video runner, so it has to let go before
        // the runner is deleted.
        if (type == STREAM_VIDEO) m_trick.setVideoDecoderRunner(nullptr);
        delete takeRunner(type);
    }
    if (decoder != nullptr) {
        ThreadDetails details;
        AnyDecoderRunner* runner = nullptr;
        // A decoder that supplies thread details gets an active runner, any other a passive one.
        if (decoder->getThreadDetails(details)) {
            runner = new ActiveDecoderRunner();
        } else {
            runner = new PassiveDecoderRunner();
        }
        if (!runner->init(decoder, renderer, this, type)) {
            delete runner;
            return false;
        }
        {
            // The runner becomes visible only after its init() succeeded, and under the runners
            // lock, because unlockRunners() reads the pointers without the state lock.
            std::lock_guard<std::mutex> hold(m_runnersLock);
            m_runner[type] = runner;
        }
        if (type == STREAM_VIDEO) m_trick.setVideoDecoderRunner(runner);
    }
    AnyRenderer* previous = nullptr;
    bool changed = false;
    {
        ZidadMutexLock hold(m_rendererLock);
        // If the renderer stays the same, it must be neither closed nor reported. Otherwise only
        // the pointers change under the lock; the observer call and the close come after its
        // release.
        if (renderer != m_renderer[type]) {
            previous = m_renderer[type];
            m_renderer[type] = renderer;
            changed = true;
        }
    }
    if (changed) {
        if (report && m_observer != nullptr) m_observer->notifyStreamUpdate(type, renderer != nullptr ? DISCOVERY_FOUND : DISCOVERY_REMOVED);
        if (previous != nullptr) previous->closeRenderer();
    }
    return true;
}

void DataPath::removeTypeOnError(int type) {
    if (m_params.hasIndexForType(type)) {
        m_params.removeIndexForType(type);
        if (m_observer != nullptr) {
            // The index is already gone, so tellSelected() will skip this type when the thread
            // ends. That is why it gets its PLAYBACK_STOPPED here.
            m_observer->notifyPlaybackEvent(type, PLAYBACK_ERROR);
            m_observer->notifyPlaybackEvent(type, PLAYBACK_STOPPED);
        }
    }
    setDecoderAndRenderer(nullptr, nullptr, type, true);
}

void DataPath::queueRawPacket(int type, AnyRawPacket* packet) {
    AnyDecoderRunner* runner = m_runner[type];
    if (runner == nullptr) return;
    int answer = runner->queueRawPacket(packet);
    int64_t position = packet->position();
    // An interrupted copy means the runner did not get the packet, so the source goes back to the
    // packet's start and the parser is told, to read it again. For position 0x100000010 the words
    // are 1 and 0x10. This is left out while closing or when the position is unknown (-1).
    if (answer == QUEUE_INTERRUPTED && !m_closing && position != -1) {
        uint64_t at = static_cast<uint64_t>(position);
        if (m_source->seek(highWord(at), lowWord(at), AnySource::FROM_START)) {
            m_parser->byteOffsetChanged(highWord(at), lowWord(at), false);
        }
    }
}

// The path goes idle rather than stopped, so a later setPosition() or setSpeed() can resume
// parsing. With runners present the finished event is left to them, through notify(); only without
// any is it sent here.
void DataPath::noMoreDataStep() {
    bool anyRunner = false;
    for (AnyDecoderRunner* runner : m_runner) {
        if (runner != nullptr) {
            runner->noMoreData();
            anyRunner = true;
        }
    }
    changeStateUnlocked(PATH_IDLE);
    if (!anyRunner) tellSelected(PLAYBACK_FINISHED);
}

void DataPath::parsingStep() {
    AnyRawPacket* packet = nullptr;
    {
        // The lock covers reading and queueing, and is released before the packet is deleted
        // below.
        std::lock_guard<std::mutex> hold(m_stateLock);
        if (m_state != PATH_PARSING) return;
        if (m_trick.isInTrickMode() && !m_trick.handleTrickMode()) {
            noMoreDataStep();
            return;
        }
        ReadResult read = readPacket(packet);
        if (read == READ_WAIT) return;
        if (read == READ_NONE) {
            noMoreDataStep();
            return;
        }
        if (!m_trick.isInTrickMode() || m_trick.isPacketRequired(packet)) {
            int type = packet->streamType();
            // After a jump the clock follows the first video packet, not the time asked for: if
            // 60000 was asked and the packet carries 58400, the clock starts at 58400. A packet
            // without a time leaves the clock alone but still ends the wait.
            if (m_trick.mustSyncClockToParser() && type == STREAM_VIDEO) {
                if (packet->presentationTime() != NO_TIME && m_clock != nullptr) m_clock->start(packet->presentationTime());
                m_trick.clearSyncClockToParser();
            }
            if (type >= 0 && type < STREAM_TYPE_COUNT) queueRawPacket(type, packet);
        }
    }
    deleteRawPacket(packet);
}

// The caller deletes the runner after the lock is released. By then unlockRunners() has either
// finished with it or can no longer find it.
AnyDecoderRunner* DataPath::takeRunner(int type) {
    std::lock_guard<std::mutex> hold(m_runnersLock);
    AnyDecoderRunner* runner = m_runner[type];
    m_runner[type] = nullptr;
    return runner;
}

// Called without the state lock (the path's thread may hold it): the runners lock keeps each
// runner from being replaced or deleted meanwhile.
void DataPath::unlockRunners() {
    std::lock_guard<std::mutex> hold(m_runnersLock);
    for (AnyDecoderRunner* runner : m_runner) {
        if (runner != nullptr) runner->unlock();
    }
}

std::unique_lock<std::mutex> DataPath::reconfigure() {
    // Raised before the first try for the lock, so that the thread finishes its current step and
    // does not begin another.
    m_busy = true;
    std::unique_lock<std::mutex> hold(m_stateLock, std::defer_lock);
    // The path's thread may hold the lock while a copy waits for room in a runner's queue: the
    // runners are unlocked until the lock comes free.
    for (;;) {
        // Repeated before each try, because the thread may begin a new wait in a runner after the
        // previous unlock.
        unlockRunners();
        if (hold.try_lock()) break;
        ZIDAD_Sleep(5);
    }
    return hold;
}

// Has to follow every reconfigure(). The lock would be released by its own destructor, but the
// flag would stay set and keep the thread in its waiting loop.
void DataPath::endReconfigure(std::unique_lock<std::mutex>& hold) {
    hold.unlock();
    m_busy = false;
}

void DataPath::pauseRunners(bool paused) {
    for (AnyDecoderRunner* runner : m_runner) {
        if (runner != nullptr) runner->pause(paused);
    }
}

void DataPath::flushRunners(bool videoToo) {
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_runner[type] != nullptr && (videoToo || type != STREAM_VIDEO)) m_runner[type]->flush();
    }
}

bool DataPath::canSetSpeed(int speed) { return m_trick.canSetSpeed(speed, m_state); }

bool DataPath::canSetPosition() { return m_trick.canSetPosition(m_state); }

bool DataPath::setSpeed(int speed) {
    // Refuses early without disturbing the thread. The check is repeated below under the lock,
    // because the state may have changed in between.
    if (!m_trick.canSetSpeed(speed, m_state)) return false;
    std::unique_lock<std::mutex> hold = reconfigure();
    bool result = false;
    if (speed == m_trick.getSpeed()) {
        result = true;
    } else if (m_trick.canSetSpeed(speed, m_state)) {
        // Speed 0 pauses and 1000 is normal. On this branch any speed but 1000 also empties the
        // queues of the non-video runners, and an idle path starts to parse again.
        if (m_trick.needsTrickModeSupport(speed)) {
            result = m_trick.setSpeed(speed, m_state);
            if (result) {
                if (speed == 0) pauseRunners(true);
                if (speed != 1000) flushRunners(false);
                if (m_state == PATH_IDLE) changeStateUnlocked(PATH_PARSING);
            }
        } else {
            result = m_trick.setSpeed(speed, m_state);
            if (result) pauseRunners(speed == 0);
        }
    }
    endReconfigure(hold);
    return result;
}

// The time is in milliseconds. The runners are paused around the seek and released afterwards even
// if it fails; at speed 0 they are left as they are.
bool DataPath::setPosition(uint32_t ms) {
    if (!m_trick.canSetPosition(m_state)) return false;
    std::unique_lock<std::mutex> hold = reconfigure();
    bool result = false;
    if (m_trick.canSetPosition(m_state)) {
        bool running = m_trick.getSpeed() != 0;
        if (running) pauseRunners(true);
        uint32_t target = ms;
        int single = singleStreamType();
        if (single != STREAM_NONE) {
            // One seek can honour only one time correction, so it is applied only when a single
            // type has a runner. An original time of 1000 - 3000 wraps to 4294965296, which the
            // check below turns into 0.
            target = m_runner[single]->getOriginalTimeFromCorrected(ms);
            // A correction larger than the position leads before the file's start.
            if (target > ms && target >= 0x80000000u) target = 0;
        }
        AnySeeker* seeker = m_parser != nullptr ? m_parser->seeker() : nullptr;
        // Without a seeker, or if the seek fails, the runners keep their queued packets and the
        // path goes on from where it was.
        result = seeker != nullptr && seeker->seekTimeOffset(target);
        if (result) {
            flushRunners(true);
            if (m_runner[STREAM_VIDEO] != nullptr) m_trick.setSyncClockToParser();
            if (m_state == PATH_IDLE) changeStateUnlocked(PATH_PARSING);
        }
        if (running) pauseRunners(false);
    }
    endReconfigure(hold);
    return result;
}

bool DataPath::setIndexForType(int type, int index) {
    if (type < 0 || type >= STREAM_TYPE_COUNT) return false;
    if (!m_trick.canSetIndex(type, index, m_state)) return false;
    std::unique_lock<std::mutex> hold = reconfigure();
    bool result = false;
    if (m_trick.canSetIndex(type, index, m_state)) {
        // A false from the parameters leaves the runner in place and still counts as success.
        if (m_params.setIndexForType(type, index)) {
            m_awaitsPlay = true;
            // The old runner goes without a notice to the observer; for a new index, discovery
            // finds a fresh decoder and renderer.
            setDecoderAndRenderer(nullptr, nullptr, type, false);
            int state = m_state;
            if (index == -1) {
                m_trick.notifyIndexSet(type, index);
                result = true;
            } else if (state == PATH_CREATED) {
                // Nothing more to do before the start: play() begins with discovery anyway.
                result = true;
            } else if (state != PATH_STOPPED) {
                m_trick.notifyIndexSet(type, index);
                flushRunners(false);
                // Also wakes an idle thread. The count starts again from 0, so the new stream gets
                // the full number of packets to turn up.
                changeStateUnlocked(PATH_DISCOVERY);
                m_discoveryCount = 0;
                result = true;
            }
        } else {
            result = true;
        }
    }
    endReconfigure(hold);
    return result;
}

bool DataPath::setTimeCorrectionForType(int type, int32_t ms) {
    if (type < 0 || type >= STREAM_TYPE_COUNT) return false;
    std::unique_lock<std::mutex> hold = reconfigure();
    // A correction can only be given to an existing runner; for a type not yet discovered the call
    // returns false.
    bool result = m_runner[type] != nullptr;
    if (result) m_runner[type]->setTimeCorrection(ms);
    endReconfigure(hold);
    return result;
}

ZAZ_MediaPlayerFileDetails* DataPath::getFileDetails(bool flag) {
    std::unique_lock<std::mutex> hold = reconfigure();
    ZAZ_MediaPlayerFileDetails* details = nullptr;
    uint32_t high = 0;
    uint32_t low = 0;
    // Reading the details may move the source, so its position is noted first and restored
    // afterwards. If that fails the path is stopped, as the parser could not go on from the right
    // place. A file not fully cached gives null.
    if (m_parser != nullptr && isSourceFullyCached(m_source) && m_source->tell(high, low)) {
        details = m_parser->getFileDetails(flag);
        if (!m_source->seek(high, low, AnySource::FROM_START)) changeStateUnlocked(PATH_STOPPED);
    }
    endReconfigure(hold);
    return details;
}

// An audio renderer's clock comes first, then the first other renderer that has one. Only the
// renderer lock is taken, so the caller does not wait for a step of the thread.
AnyClock* DataPath::getPreferredClock() {
    ZidadMutexLock hold(m_rendererLock);
    if (m_renderer[STREAM_AUDIO] != nullptr && m_renderer[STREAM_AUDIO]->clock() != nullptr) return m_renderer[STREAM_AUDIO]->clock();
    for (AnyRenderer* renderer : m_renderer) {
        if (renderer != nullptr && renderer->clock() != nullptr) return renderer->clock();
    }
    return nullptr;
}

}  // namespace Media
