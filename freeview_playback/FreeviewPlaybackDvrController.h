// FreeviewPlaybackDvrController: the DVR controller of the recording profile. The booking system
// runs on its thread "DvrController": a one-shot 60-second timer posts the booking tick (3249),
// the thread runs the tick and only then arms the next one; present/following updates (3248)
// reach the booking system the same way. Recording starts and stops are told to the booking
// system, and recordings it marks as carousel recordings are refused to the DVR operations.
//
// A tick the queue refuses is not lost for good: a periodic 60-second guard timer posts it again
// until the queue takes it (the timer thread may not arm timers itself).
#ifndef FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKDVRCONTROLLER_H
#define FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKDVRCONTROLLER_H

#include "booking_system/AnyBookingSystemController.h"
#include "booking_system/BookingEitUpdate.h"
#include "dvr/DvrController.h"
#include "utilities/AnyMessage.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/TimerHandle.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

class AnyBookingSystem;

// Message 3248: one present/following update, owned by the message.
class DvrEitUpdateMessage : public AnyMessage {
public:
    enum : int { TYPE = 3248 };
    explicit DvrEitUpdateMessage(BookingEitUpdate* update) : m_update(update) {}
    int type() const override { return TYPE; }
    BookingEitUpdate* update() const { return m_update.get(); }
    void destroyUpdate() { m_update.reset(); }

private:
    std::unique_ptr<BookingEitUpdate> m_update;
};

// Message 3249: the booking tick.
class DvrBookingSystemTimerMessage : public AnyMessage {
public:
    enum : int { TYPE = 3249 };
    int type() const override { return TYPE; }
};

class FreeviewPlaybackDvrController : public DvrController, public AnyBookingSystemController, public AnyTimeoutHandler {
public:
    enum : int { BOOKING_TIMER_ID = 1, TICK_GUARD_TIMER_ID = 2, BOOKING_TICK_MS = 60000 };

    // The base controller's arguments; starts the booking timer and the tick guard.
    FreeviewPlaybackDvrController(AudioIF& mainAudio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock,
                                  const ServiceList& serviceList, MessageQueue& controlTaskQueue, AnySolvaneClient& videoClient,
                                  DvrRecordingsManager& recordingsManager);
    // Ends the thread, then cancels the timers.
    ~FreeviewPlaybackDvrController() override;

    DvrStatus startRecording(const VectorOfDvrStream& streams, const IVRAReminder& event, DateTime localNow, DateTime utcNow,
                             unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type, bool flag) override;
    bool changeRecordingEndTime(int recordingId, DateTime newEnd, DateTime now) override;
    // The base's stop; the booking system hears whether it succeeded. A recording is stopped once:
    // a second stop of it (the application's at the end of its reminder and the booking helper's
    // at the recording's end time may come together) answers false and tells the booking system
    // nothing, since the first stop has told it.
    bool stopRecording(int recordingId) override;
    bool startPlayback(int recordingId, bool mainDecoders, int speed, int startPosition, LanguageCode language, bool flag) override;
    bool recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) override;
    bool recordingErase(int id) override;
    unsigned getAssociatedData(int id, unsigned char* buffer, unsigned length) override;
    bool setAssociatedData(int id, const unsigned char* data, unsigned length) override;
    // Tells the booking system first, then the base with the final flag false.
    bool notifyRecordingStart(const VectorOfDvrStream& streams, const IVRAReminder& event, unsigned tuner, int recordingId,
                              bool flag) override;
    bool processMessage(AnyMessage& message) override;

    // AnyBookingSystemController.
    void registerWithDvrModule(AnyBookingSystem* bookingSystem) override;
    bool onEitUpdate(BookingEitUpdate* update) override;
    // AnyTimeoutHandler, on the timer thread.
    void timeout(int id) override;

    // Posts the tick without waiting; whether the queue took it.
    bool onBookingSystemTimer();
    bool postMessage(AnyMessage* message, bool wait);
    AnyBookingSystem* bookingSystem() const { return m_bookingSystem.load(); }

private:
    bool isCarousel(int recordingId) const;

    std::atomic<AnyBookingSystem*> m_bookingSystem;
    Solvane::TimerHandle* m_bookingTimer;  // the controller's thread once running
    Solvane::TimerHandle* m_tickGuard;
    std::atomic<bool> m_tickLost;
    std::mutex m_stopsMutex;
    std::set<int> m_stopped;  // recordings whose stop is under way or done
};

#endif
