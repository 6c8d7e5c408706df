/*
 * Runs the booking system on the DVR controller's own thread and keeps it informed of recordings.
 * Timer expiries and present/following updates become messages in the controller's queue, and
 * processMessage hands them to the registered booking system. Several overridden DVR operations
 * first ask that system whether the recording is a carousel one, and refuse it with false or 0 if
 * so. Starts and stops go to the base and are reported to the booking system. While none is
 * registered, ticks go on, updates are dropped and the base treats recordings as usual.
 */
#include "freeview_playback/FreeviewPlaybackDvrController.h"

#include "booking_system/AnyBookingSystem.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/TerminateMessage.h"

FreeviewPlaybackDvrController::FreeviewPlaybackDvrController(AudioIF& mainAudio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock,
                                                             const ServiceList& serviceList, MessageQueue& controlTaskQueue,
                                                             AnySolvaneClient& videoClient, DvrRecordingsManager& recordingsManager)
    : DvrController(mainAudio, mainClock, secondClock, serviceList, controlTaskQueue, videoClient, recordingsManager),
      m_bookingSystem(nullptr),
      m_bookingTimer(nullptr),
      m_tickGuard(nullptr),
      m_tickLost(false) {
    // Both timers run from construction, before a booking system is registered. The last argument
    // makes the first one-shot and the second periodic.
    m_bookingTimer = Solvane::setTimer(*this, BOOKING_TICK_MS, BOOKING_TIMER_ID, false);
    m_tickGuard = Solvane::setTimer(*this, BOOKING_TICK_MS, TICK_GUARD_TIMER_ID, true);
}

FreeviewPlaybackDvrController::~FreeviewPlaybackDvrController() {
    // The thread re-arms the booking timer: it ends before the timers go.
    if (isRunning()) {
        // This must finish here and not in the base destructor: until it ends, the thread may call
        // the processMessage override, which uses members of this class.
        m_queue.blockingSend(new TerminateMessage());
        waitForThreadTermination();
    }
    Solvane::cancelTimer(m_bookingTimer);
    m_bookingTimer = nullptr;
    Solvane::cancelTimer(m_tickGuard);
    m_tickGuard = nullptr;
}

// Until a booking system is registered no recording counts as a carousel one. The pointer is read
// once, so the null test and the call see the same value even if registerWithDvrModule runs in
// between.
bool FreeviewPlaybackDvrController::isCarousel(int recordingId) const {
    AnyBookingSystem* bs = m_bookingSystem.load();
    return bs != nullptr && bs->isCarousel(recordingId);
}

DvrStatus FreeviewPlaybackDvrController::startRecording(const VectorOfDvrStream& streams, const IVRAReminder& event, DateTime localNow,
                                                        DateTime utcNow, unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type,
                                                        bool flag) {
    return DvrController::startRecording(streams, event, localNow, utcNow, timeslipSizeSecs, tuner, type, flag);
}

bool FreeviewPlaybackDvrController::changeRecordingEndTime(int recordingId, DateTime newEnd, DateTime now) {
    if (isCarousel(recordingId)) return false;
    return DvrController::changeRecordingEndTime(recordingId, newEnd, now);
}

bool FreeviewPlaybackDvrController::stopRecording(int recordingId) {
    {
        std::lock_guard<std::mutex> lock(m_stopsMutex);
        // Test and mark happen under one lock: of two simultaneous stops of recording 7, one
        // inserts it and goes on, the other gets false at once. The lock is released before the
        // base's stop, so that other users of the set need not wait for it.
        if (!m_stopped.insert(recordingId).second) return false;
    }
    bool stopped = DvrController::stopRecording(recordingId);
    if (!stopped) {
        // Refused: a later stop may try again.
        std::lock_guard<std::mutex> lock(m_stopsMutex);
        m_stopped.erase(recordingId);
    }
    // Just the stop that made the mark gets here, so a success is reported once; the number then
    // stays marked until notifyRecordingStart removes it. A refused stop is reported each time it
    // is tried.
    if (AnyBookingSystem* bs = m_bookingSystem.load()) {
        if (stopped) {
            bs->dvrNotifiesSuccessfulRecording(recordingId);
        } else {
            bs->dvrNotifiesUnsuccessfulRecording(recordingId);
        }
    }
    return stopped;
}

bool FreeviewPlaybackDvrController::startPlayback(int recordingId, bool mainDecoders, int speed, int startPosition, LanguageCode language,
                                                  bool flag) {
    if (isCarousel(recordingId)) return false;
    return DvrController::startPlayback(recordingId, mainDecoders, speed, startPosition, language, flag);
}

bool FreeviewPlaybackDvrController::recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) {
    if (isCarousel(id)) return false;
    return DvrController::recordingQuery(id, info, params, stats);
}

bool FreeviewPlaybackDvrController::recordingErase(int id) {
    if (isCarousel(id)) return false;
    return DvrController::recordingErase(id);
}

unsigned FreeviewPlaybackDvrController::getAssociatedData(int id, unsigned char* buffer, unsigned length) {
    if (isCarousel(id)) return 0;
    return DvrController::getAssociatedData(id, buffer, length);
}

bool FreeviewPlaybackDvrController::setAssociatedData(int id, const unsigned char* data, unsigned length) {
    if (isCarousel(id)) return false;
    return DvrController::setAssociatedData(id, data, length);
}

bool FreeviewPlaybackDvrController::notifyRecordingStart(const VectorOfDvrStream& streams, const IVRAReminder& event, unsigned tuner,
                                                         int recordingId, bool) {
    {
        // A new recording under a number used before is stopped afresh.
        std::lock_guard<std::mutex> lock(m_stopsMutex);
        m_stopped.erase(recordingId);
    }
    if (AnyBookingSystem* bs = m_bookingSystem.load()) {
        // The booking system is handed a copy, while the base below gets the caller's event.
        IVRAReminder copy(event);
        bs->dvrNotifiesRecordingStarted(copy, recordingId);
    }
    return DvrController::notifyRecordingStart(streams, event, tuner, recordingId, false);
}

bool FreeviewPlaybackDvrController::processMessage(AnyMessage& message) {
    switch (message.type()) {
    case DvrBookingSystemTimerMessage::TYPE:
        if (AnyBookingSystem* bs = m_bookingSystem.load()) bs->onBookingSystemTimer();
        // The next tick counts from the end of this one.
        Solvane::cancelTimer(m_bookingTimer);
        // Armed even when no booking system is registered, or the ticking would end. If a tick
        // takes 5 seconds, the next expiry comes about 65 seconds after it began, so slow ticks do
        // not pile up in the queue.
        m_bookingTimer = Solvane::setTimer(*this, BOOKING_TICK_MS, BOOKING_TIMER_ID, false);
        return true;
    case DvrEitUpdateMessage::TYPE: {
        DvrEitUpdateMessage& update = static_cast<DvrEitUpdateMessage&>(message);
        AnyBookingSystem* bs = m_bookingSystem.load();
        if (bs != nullptr && update.update() != nullptr) bs->processEITMessage(*update.update());
        // Frees the update now, used or not; the message's update() is null from here on.
        update.destroyUpdate();
        return true;
    }
    default: return DvrController::processMessage(message);
    }
}

void FreeviewPlaybackDvrController::registerWithDvrModule(AnyBookingSystem* bookingSystem) { m_bookingSystem.store(bookingSystem); }

// Takes ownership of the update whatever the answer: the message owns it, and postMessage deletes
// a refused message together with its update.
bool FreeviewPlaybackDvrController::onEitUpdate(BookingEitUpdate* update) { return postMessage(new DvrEitUpdateMessage(update), false); }

void FreeviewPlaybackDvrController::timeout(int id) {
    if (id == BOOKING_TIMER_ID) {
        // The one-shot timer is re-armed just when the thread handles the tick's message. A
        // refused post leaves no such message, so this flag is what lets the guard timer restart
        // the ticking, at its next expiry if the queue then has room.
        if (!onBookingSystemTimer()) m_tickLost.store(true);
    } else if (id == TICK_GUARD_TIMER_ID) {
        // A refused tick armed no next one: post it again until the queue takes it.
        if (m_tickLost.exchange(false) && !onBookingSystemTimer()) m_tickLost.store(true);
    }
}

bool FreeviewPlaybackDvrController::onBookingSystemTimer() { return postMessage(new DvrBookingSystemTimerMessage(), false); }

// The queue has the message after true; after false it is already deleted. The caller must not
// touch it in either case.
bool FreeviewPlaybackDvrController::postMessage(AnyMessage* message, bool wait) {
    if (m_queue.send(message, wait)) return true;
    delete message;
    return false;
}
