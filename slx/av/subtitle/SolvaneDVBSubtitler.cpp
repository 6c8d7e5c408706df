/*
 * Carries DVB subtitle data from the capture's call-back to the screen over two threads joined by
 * message queues. The call-back queues copies, the handler thread parses them under the decoder
 * mutex and posts segments, and the renderer thread draws them. Segment bodies stay in one shared
 * ring, so a reset must make the renderer drop its queued segments before the parser starts again.
 * A control call that expects a reply blocks its caller until the renderer answers, so it may only
 * be made while that thread runs. Each heap block travels as a pointer in a message, and whoever
 * takes the message out frees it.
 */
#include "slx/av/subtitle/SolvaneDVBSubtitler.h"

#include "slx/av/subtitle/DVBRenderer.h"
#include "slx/av/subtitle/PESProc.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("subtitle/if", false);

namespace {
const int kHandlerStack = 16000;
const int kRendererStack = 16384;
const ZIDAD_TaskPriority kPriority = 3;
const int kSegmentWaitMs = 10;
const int kRendererPollMs = 200;

// Words not given are 0. The handler thread relies on this: it frees word 2 of whatever message it
// takes, and a stop or reset message leaves that word null.
ZIDAD_Message message(uintptr_t code, uintptr_t first = 0, uintptr_t second = 0) {
    ZIDAD_Message m;
    m.word[0] = code;
    m.word[1] = first;
    m.word[2] = second;
    return m;
}

// Cut to 32 bits, so the value wraps to 0 after 4294967296 ms, about 49.7 days of the clock.
uint32_t nowMs() { return uint32_t(StepClock::instance().now()); }
}  // namespace

// The renderer thread: control messages first, then up to 200 ms for a segment, then the
// time-outs, until told to terminate.
class SolvaneDVBSubtitler::RendererThread : public ZidadThreadTarget {
public:
    RendererThread(DVBRenderer& renderer, ZIDAD_MessageQueue* segments, ZIDAD_MessageQueue* control,
                   ZIDAD_MessageQueue* replies)
        : m_renderer(renderer), m_segments(segments), m_control(control), m_replies(replies), m_terminate(false) {
        // A wait the renderer makes through this hook ends early, with true, when a control
        // message comes in; that message has then already been handled, possibly a reset or hide.
        // False means the time ran out.
        m_renderer.setWait([this](unsigned ms) {
            ZIDAD_Message m;
            if (ZIDAD_MessageGet(m_control, &m, int(ms)) != 1) return false;
            handleControl(m);
            return true;
        });
    }
    bool start() {
        // Cleared here because the same object is started again by a resume after a suspend has
        // terminated it.
        m_terminate = false;
        return m_thread.initialise(this, kRendererStack, kPriority, "SubtitleRenderer");
    }
    void waitForExit() { m_thread.terminate(); }

    void threadMain() override {
        while (!m_terminate) {
            ZIDAD_Message m;
            while (!m_terminate && ZIDAD_MessageGet(m_control, &m, 0) == 1) handleControl(m);
            // Leaves at once, without a last wait for a segment or a time-out check on the
            // renderer just reset.
            if (m_terminate) break;
            // A control message does not interrupt this wait: with the segment queue empty, a show
            // posted just after it begins is answered up to 200 ms later.
            if (ZIDAD_MessageGet(m_segments, &m, kRendererPollMs) == 1) {
                // Takes over the message and frees it at the end of the block; the body it points
                // to belongs to the ring and is not freed here.
                std::unique_ptr<SubtitleSegmentMessage> segment(reinterpret_cast<SubtitleSegmentMessage*>(m.word[1]));
                if (segment) {
                    unsigned result = m_renderer.takeSegment(unsigned(m.word[0]), *segment, uint32_t(m.word[2]), nowMs());
                    if (result != DisplaySet::NOTHING) m_renderer.stateChange(result, nowMs());
                }
            }
            m_renderer.checkTimeOut(nowMs());
        }
    }

private:
    // Segments still queued at a reset are dropped: the ring they point into is emptied.
    void dropQueuedSegments() {
        ZIDAD_Message m;
        while (ZIDAD_MessageGet(m_segments, &m, 0) == 1) delete reinterpret_cast<SubtitleSegmentMessage*>(m.word[1]);
    }
    // The reply queue holds one message. The blocking send finds it empty because the control
    // mutex allows one round trip at a time and each takes its reply out.
    void reply(unsigned code) {
        ZIDAD_Message m = message(code);
        ZIDAD_MessageSend(m_replies, &m, -1);
    }
    // Only reset, show and hide are answered. Sending any other code through controlRoundTrip
    // would leave the caller waiting for ever; whoever sends TERMINATE waits for the thread's exit
    // instead.
    void handleControl(const ZIDAD_Message& m) {
        switch (m.word[0]) {
            case TERMINATE:
                dropQueuedSegments();
                m_renderer.reset(false);
                m_terminate = true;
                break;
            case RESET:
                dropQueuedSegments();
                m_renderer.reset(false);
                reply(RESET_DONE);
                break;
            case SHOW:
                m_renderer.show(reinterpret_cast<OSDProxy*>(m.word[1]));
                reply(SHOW_DONE);
                break;
            case HIDE:
                m_renderer.hide();
                reply(HIDE_DONE);
                break;
            case REDRAW: m_renderer.redraw(); break;
            default: break;
        }
    }

    DVBRenderer& m_renderer;
    ZIDAD_MessageQueue* m_segments;
    ZIDAD_MessageQueue* m_control;
    ZIDAD_MessageQueue* m_replies;
    std::atomic<bool> m_terminate;
    ZidadThread m_thread;
};

SolvaneDVBSubtitler::SolvaneDVBSubtitler(SubtitlerTester* tester)
    : m_running(true), m_dataQueue(nullptr), m_segmentQueue(nullptr), m_controlQueue(nullptr), m_replyQueue(nullptr),
      m_rendererStarted(false), m_device(nullptr), m_capture(nullptr), m_source(0), m_sourceKnown(false),
      m_suspended(false), m_initialised(false), m_tester(tester) {}

// The handler thread ends first, so that a reset it still has queued finds the renderer alive.
SolvaneDVBSubtitler::~SolvaneDVBSubtitler() {
    stop();
    if (m_handler.isStarted()) {
        if (m_dataQueue != nullptr) {
            // Queued behind the data and the reset that stop() may have posted, so the handler
            // works through those before it ends.
            ZIDAD_Message m = message(STOP);
            ZIDAD_MessageSend(m_dataQueue, &m, -1);
        } else {
            m_running = false;
        }
        m_handler.terminate();
    }
    if (m_rendererStarted) {
        controlRoundTrip(RESET);
        ZIDAD_Message m = message(TERMINATE);
        ZIDAD_MessageSend(m_controlQueue, &m, -1);
        m_rendererThread->waitForExit();
        m_rendererStarted = false;
    }
    if (m_decoderMutex.isInitialised()) m_decoderMutex.lock();
    // Goes before the renderer, to which it holds a reference.
    m_rendererThread.reset();
    m_renderer.reset();
    // With the handler thread gone nobody else would free the copies still queued.
    if (m_dataQueue != nullptr) {
        ZIDAD_Message m;
        while (ZIDAD_MessageGet(m_dataQueue, &m, 0) == 1) delete[] reinterpret_cast<uint8_t*>(m.word[2]);
    }
    if (m_segmentQueue != nullptr) {
        ZIDAD_Message m;
        while (ZIDAD_MessageGet(m_segmentQueue, &m, 0) == 1) delete reinterpret_cast<SubtitleSegmentMessage*>(m.word[1]);
    }
    for (ZIDAD_MessageQueue* q : {m_dataQueue, m_segmentQueue, m_controlQueue, m_replyQueue})
        if (q != nullptr) ZIDAD_MessageQueueDestroy(q);
    if (m_device != nullptr) ZAZ_TPDataDeviceClose(m_device);
    m_parser.reset();
    if (m_decoderMutex.isInitialised()) m_decoderMutex.unlock();
}

// Gives up at the first step that fails and leaves what was already made to the destructor, which
// therefore tests each queue, mutex and thread before touching it.
bool SolvaneDVBSubtitler::initialise(AnyWSSUpdater* updater, SystemTimeClockIF* clock, bool large) {
    if (ZAZ_TPDataInit() != 1) return false;
    if (!m_decoderMutex.initialise() || !m_controlMutex.initialise()) return false;
    m_dataQueue = ZIDAD_MessageQueueCreate(DATA_QUEUE);
    m_segmentQueue = ZIDAD_MessageQueueCreate(SEGMENT_QUEUE);
    m_controlQueue = ZIDAD_MessageQueueCreate(CONTROL_QUEUE);
    m_replyQueue = ZIDAD_MessageQueueCreate(REPLY_QUEUE);
    if (!m_dataQueue || !m_segmentQueue || !m_controlQueue || !m_replyQueue) return false;
    if (!m_handler.initialise(this, kHandlerStack, kPriority, "Subtitle_Handler_Task")) return false;
    m_device = ZAZ_TPDataDeviceOpen(0);
    if (m_device == nullptr) return false;
    if (m_ring.init(large ? LARGE_RING : SMALL_RING) == 0) return false;
    {
        // The handler thread is already running. The flag is set under the mutex once parser and
        // renderer both exist, and until then the handler's paths return without using them.
        ZidadMutexLock lock(m_decoderMutex);
        m_parser.reset(new (std::nothrow) PESProc(&m_ring));
        m_renderer.reset(new (std::nothrow) DVBRenderer(updater, clock, m_ring));
        if (!m_parser || !m_renderer) return false;
        m_rendererThread.reset(new RendererThread(*m_renderer, m_segmentQueue, m_controlQueue, m_replyQueue));
        m_initialised = true;
    }
    return startRenderer();
}

bool SolvaneDVBSubtitler::startRenderer() {
    m_rendererStarted = m_rendererThread && m_rendererThread->start();
    return m_rendererStarted;
}

bool SolvaneDVBSubtitler::start(unsigned pid, unsigned short compositionPageId, unsigned short ancillaryPageId,
                                const SolvaneIcsDecryptionData*) {
    if (!m_initialised) return false;
    if (m_capture != nullptr) stop();
    {
        // The handler thread may be parsing data queued earlier, so the page ids change only
        // between two of its blocks.
        ZidadMutexLock lock(m_decoderMutex);
        m_parser->language(compositionPageId, ancillaryPageId);
    }
    m_capture = ZAZ_TPDataStart(m_device, pid, &SolvaneDVBSubtitler::dataCallback, this);
    return m_capture != nullptr;
}

void SolvaneDVBSubtitler::stop() {
    if (m_capture == nullptr) return;
    ZAZ_TPDataStop(m_capture);
    m_capture = nullptr;
    // Posted after the capture is stopped, so it lies behind the old stream's data and ahead of
    // what a later start() brings. It waits for room, since a lost reset would let the two streams
    // run together in the parser.
    ZIDAD_Message m = message(RESET_RENDER);
    ZIDAD_MessageSend(m_dataQueue, &m, -1);
}

// The mutex is held until the reply is taken, which is what pairs it with its request; the reply's
// code is not examined.
void SolvaneDVBSubtitler::controlRoundTrip(unsigned code, void* payload) {
    ZidadMutexLock lock(m_controlMutex);
    ZIDAD_Message m = message(code, reinterpret_cast<uintptr_t>(payload));
    ZIDAD_MessageSend(m_controlQueue, &m, -1);
    ZIDAD_Message answer;
    ZIDAD_MessageGet(m_replyQueue, &answer, -1);
}

// Refuses when no renderer could answer; true means the renderer has already carried out the call.
bool SolvaneDVBSubtitler::show(OSDProxy* proxy) {
    if (m_suspended || !m_rendererStarted) return false;
    controlRoundTrip(SHOW, proxy);
    return true;
}

bool SolvaneDVBSubtitler::hide() {
    if (m_suspended || !m_rendererStarted) return false;
    controlRoundTrip(HIDE);
    return true;
}

// Called by the resource arbitrator with the resource lock held: the request is posted without
// waiting, and dropped when the control queue is full (a show, hide or reset is pending then, and
// a show draws the page whole anyway). A renderer not running finds it when it starts again.
void SolvaneDVBSubtitler::lifecycleResumeAction() {
    if (!m_initialised || m_suspended) return;
    ZIDAD_Message m = message(REDRAW);
    ZIDAD_MessageSend(m_controlQueue, &m, 0);
}

// With a capture running on the same source nothing is touched. Otherwise the device is closed and
// opened again, and a capture that was running is stopped, so the caller must call start() again.
bool SolvaneDVBSubtitler::selectSource(ZAZ_DeviceSource source) {
    if (m_device != nullptr && m_capture != nullptr) {
        if (m_sourceKnown && source == m_source) return true;
        stop();
    }
    if (m_device != nullptr) ZAZ_TPDataDeviceClose(m_device);
    m_device = ZAZ_TPDataDeviceOpen(source);
    if (m_device == nullptr) return false;
    m_source = source;
    m_sourceKnown = true;
    return true;
}

// The decoder mutex keeps the handler thread from starting a reset round trip that the stopping
// renderer would never answer.
void SolvaneDVBSubtitler::suspend(bool stopRenderer) {
    // The mutexes may not exist yet, so only the flag is set.
    if (!m_initialised) {
        m_suspended = true;
        return;
    }
    ZidadMutexLock lock(m_decoderMutex);
    m_suspended = true;
    if (stopRenderer && m_rendererStarted) {
        ZIDAD_Message m = message(TERMINATE);
        ZIDAD_MessageSend(m_controlQueue, &m, -1);
        m_rendererThread->waitForExit();
        m_rendererStarted = false;
    }
}

void SolvaneDVBSubtitler::resume(bool restartRenderer) {
    if (!m_initialised) {
        m_suspended = false;
        return;
    }
    ZidadMutexLock lock(m_decoderMutex);
    // If the start fails, m_rendererStarted stays false: show and hide then return false and a
    // reset skips the round trip.
    if (restartRenderer && !m_rendererStarted) startRenderer();
    m_suspended = false;
}

void SolvaneDVBSubtitler::dataCallback(void* self, const uint8_t* data, uint32_t size, uint32_t) {
    SolvaneDVBSubtitler* decoder = static_cast<SolvaneDVBSubtitler*>(self);
    if (decoder == nullptr || decoder->m_dataQueue == nullptr || data == nullptr || size == 0) return;
    uint8_t* copy = new (std::nothrow) uint8_t[size];
    if (copy == nullptr) return;
    std::memcpy(copy, data, size);
    ZIDAD_Message m = message(DATA, size, reinterpret_cast<uintptr_t>(copy));
    // On success the copy belongs to the handler thread; with the queue full it is freed here and
    // the data dropped, so the capture is never held up.
    if (ZIDAD_MessageSend(decoder->m_dataQueue, &m, 0) != 1) delete[] copy;
}

void SolvaneDVBSubtitler::threadMain() {
    while (m_running) {
        if (m_dataQueue == nullptr) {
            ZIDAD_Sleep(250);
            continue;
        }
        ZIDAD_Message m;
        if (ZIDAD_MessageGet(m_dataQueue, &m, -1) != 1) continue;
        uint8_t* bytes = reinterpret_cast<uint8_t*>(m.word[2]);
        switch (m.word[0]) {
            case STOP: m_running = false; break;
            case RESET_RENDER: {
                ZidadMutexLock lock(m_decoderMutex);
                resetRenderTask();
                break;
            }
            default: dataPath(bytes, unsigned(m.word[1]), m.word[0] == DISCONTINUITY); break;
        }
        delete[] bytes;
    }
}

// Called with the decoder mutex held.
void SolvaneDVBSubtitler::resetRenderTask() {
    if (m_suspended || !m_initialised) return;
    // The renderer goes first: once it has replied, no queued segment points into the ring, and
    // the parser can start afresh.
    if (m_rendererStarted) controlRoundTrip(RESET);
    m_parser->reset();
}

void SolvaneDVBSubtitler::dataPath(const uint8_t* data, unsigned length, bool discontinuity) {
    ZidadMutexLock lock(m_decoderMutex);
    if (m_suspended || !m_initialised || data == nullptr) return;
    if (discontinuity) resetRenderTask();
    m_parser->addData(data, int(length));
    // One block of data can complete several segments, or none.
    while (m_parser->segmentAvailable()) {
        const uint8_t* abandoned = nullptr;
        // Posted ahead of the next segment, so the renderer meets the ring blocks in the order
        // they were taken. The message keeps its default type 0, which marks it as a block to give
        // back.
        if (unsigned size = m_parser->takeAbandoned(&abandoned)) {
            // The block of an abandoned segment goes back to the ring in order, by the renderer.
            SubtitleSegmentMessage* giveBack = new (std::nothrow) SubtitleSegmentMessage;
            if (giveBack != nullptr) {
                giveBack->body = abandoned;
                giveBack->length = uint16_t(size);
                ZIDAD_Message m = message(DVBRenderer::SEGMENT, reinterpret_cast<uintptr_t>(giveBack), m_parser->pts());
                if (ZIDAD_MessageSend(m_segmentQueue, &m, kSegmentWaitMs) != 1) delete giveBack;
            }
        }
        SubtitleSegmentMessage* segment = m_parser->segmentMessage();
        if (segment == nullptr) {
            resetRenderTask();
            return;
        }
        // After a restart the first segment goes out as 301 and the following ones as 300, because
        // setSegmentSent() is called once a send has succeeded.
        unsigned code = m_parser->segmentSent() ? DVBRenderer::SEGMENT : DVBRenderer::FIRST_SEGMENT;
        ZIDAD_Message m = message(code, reinterpret_cast<uintptr_t>(segment), m_parser->pts());
        // After 10 ms without room in the queue of 256 the message is still owned here, so it is
        // freed and both sides start over.
        if (ZIDAD_MessageSend(m_segmentQueue, &m, kSegmentWaitMs) != 1) {
            delete segment;
            resetRenderTask();
            return;
        }
        m_parser->setSegmentSent();
    }
    if (m_parser->error()) resetRenderTask();
}
