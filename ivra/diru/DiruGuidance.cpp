/*
 * Puts a guidance prompt to the publisher's listeners and blocks the caller until an answer, a
 * cancel or the time limit; it also reads the audio description, subtitle and PIN states from the
 * MHEG client. Each prompt gets its own heap handler, which is deleted here if no listener took it
 * and is otherwise released to those that did. A DiruGuidanceCancel points to that handler only
 * from just before the prompt until the wait is over, and its lock guards both the pointer and the
 * cancelled flag.
 */
#include "ivra/diru/DiruGuidance.h"

#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "ivra/publishers/AnyGuidancePublisher.h"
#include "ivra/publishers/GuidanceHandler.h"
#include "slx/selection/AnyMHEGClient.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("diru/pfg", false);

namespace {
enum { kDefaultWaitMs = 120000 };
std::atomic<unsigned> s_waitMs{kDefaultWaitMs};
}  // namespace

unsigned DIRU_GuidanceWaitMs() { return s_waitMs.load(); }

// Zero restores the default of 120000 ms, which is two minutes.
void DIRU_SetGuidanceWaitMsForTest(unsigned milliseconds) { s_waitMs.store(milliseconds != 0 ? milliseconds : kDefaultWaitMs); }

void DiruGuidanceCancel::cancel() {
    std::lock_guard<std::mutex> lock(m_lock);
    // The flag is set even when nothing is waiting, so a cancel that comes early makes a later
    // prompt with the same object return false before any listener is asked.
    m_cancelled = true;
    if (m_waiting != nullptr) m_waiting->cancelWait();
}

bool DIRU_PromptForGuidance(const char* text, unsigned* accepted, int* redraw, DiruGuidanceCancel* cancel) {
    if (redraw != nullptr) *redraw = 0;
    if (accepted != nullptr) *accepted = 0;
    AnyDiruSetTop* setTop = DIRU_SetTop();
    AnyGuidancePublisher* publisher = setTop != nullptr ? setTop->guidancePublisher() : nullptr;
    if (publisher == nullptr) return false;
    // On the heap: a UI that answers after the wait writes into a handler that still exists.
    GuidanceHandler* handler = new GuidanceHandler;
    if (!handler->initialise()) {
        delete handler;
        return false;
    }
    if (cancel != nullptr) {
        std::lock_guard<std::mutex> lock(cancel->m_lock);
        // Checking the flag and setting m_waiting under one lock leaves no gap: a cancel is either
        // seen here or finds the handler to wake.
        if (cancel->m_cancelled) {
            delete handler;
            return false;
        }
        cancel->m_waiting = handler;
    }
    int listeners = publisher->promptForGuidance(UString(text != nullptr ? text : ""), *handler);
    bool answered = false;
    // With no listeners nobody can answer, so the wait is skipped.
    bool yes = listeners != 0 && handler->waitForResponse(DIRU_GuidanceWaitMs(), answered);
    bool cancelled = false;
    if (cancel != nullptr) {
        // No cancel reaches the handler once it is released.
        std::lock_guard<std::mutex> lock(cancel->m_lock);
        cancel->m_waiting = nullptr;
        cancelled = cancel->m_cancelled;
    }
    if (listeners == 0) {
        delete handler;
        return false;
    }
    // Each listener that took the prompt answers it once; the handler lives until they all have.
    handler->release(listeners);
    // An answer that arrived before the cancel still counts; only an unanswered prompt is given up
    // here.
    if (cancelled && !answered) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("guidance prompt cancelled: not accepted\n"));
        return false;
    }
    if (!answered) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("guidance prompt not answered within %u ms: not accepted\n", DIRU_GuidanceWaitMs()));
        return false;
    }
    // The return value says whether there was an answer, and accepted says which: a refusal gives
    // true with 0, a timeout gives false with 0.
    if (accepted != nullptr) *accepted = yes ? 1 : 0;
    return true;
}

int DIRU_IsAudioDescriptionEnabled() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->isAudioDescriptionEnabled() ? 1 : 0;
}

int DIRU_AreSubtitlesEnabled() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->areSubtitlesEnabled() ? 1 : 0;
}

int DIRU_GetPinStatus() {
    AnyMHEGClient* client = diruMhegClient();
    // -1 keeps "no client or no PIN mechanism" apart from 0, a mechanism that is present but not
    // enabled.
    if (client == nullptr || !client->isPinMechanismAvailable()) return -1;
    return client->isPinEnabled() ? 1 : 0;
}
