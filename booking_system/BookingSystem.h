// BookingSystem: the booking engine of the recording profile. A programme or a series is booked by
// its CRID; the location data source tells where and when it is broadcast; the best broadcast gets
// a reminder through the UI application; present/following running status sets the actual
// times; the DVR's notifications move transmissions on; everything is kept in the booking files.
//
// Threads and locks: the DVR controller's thread runs the tick, the EIT updates and the location
// updates; the UI, the control task and the DVR call the rest. The data mutex guards the three
// collections and their files; the timer mutex serialises a tick's work with makeBooking and is
// always taken before the data mutex. Reminder scheduling and recording deletions go through the
// UI application, which may wait for the UI thread: they are made with neither mutex of a tick
// held (a UI thread calling makeBooking meanwhile would otherwise wait for the tick, and the tick
// for it). The interrupt flag makes a long resolution pass give way to the viewer.
#ifndef BOOKING_SYSTEM_BOOKINGSYSTEM_H
#define BOOKING_SYSTEM_BOOKINGSYSTEM_H

#include "booking_system/AnyBookingSystem.h"
#include "booking_system/AnyLocationDataSource.h"
#include "booking_system/Booking.h"
#include "booking_system/BookingQueryResult.h"
#include "ivra/IVRAFilePath.h"
#include "slx/guide/AnyReminderRemovedObserver.h"
#include "slx/tables/Guidance.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class AnyBookingSystemDvr;
class AnyBookingSystemUIApp;
class BookingCollection;
class Content;
class ContentCollection;
class DeletionHelper;
class SchedulingHelper;
class ServiceEvent;
class TxInstance;
class TxInstanceCollection;

// The outcome of makeBooking: 0 not booked, 2 booked (or a deleted transmission reinstated).
enum BookingResult { BOOKING_NOT_BOOKED = 0, BOOKING_BOOKED = 2 };

// An event that present/following reported running: original network, transport stream,
// service and event id.
struct EitEventIdentifier {
    int originalNetworkId = -1;
    int transportStreamId = -1;
    int serviceId = -1;
    int eventId = 0;
};

class BookingSystem : public AnyBookingSystem, public AnyReminderRemovedObserver {
public:
    enum : int { FULL_PASS_TICKS = 30, MAXIMUM_GROUP_DEPTH = 20, TIMER_CONTENTS_PER_TICK = 10, REDUNDANCY_POSITIONS_PER_TICK = 10 };
    enum : unsigned { REDUNDANT_AFTER_SECONDS = 7200 };
    enum SearchKind { SEARCH_TITLE = 1, SEARCH_CRID = 2, SEARCH_GENRE = 3, SEARCH_SERVICE_PROVIDER = 4 };

    BookingSystem(AnyBookingSystemDvr& dvr, BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                  AnyLocationDataSource& source, const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder);
    ~BookingSystem() override;

    // Reads the stored bookings (copying files missing in either folder first), checks them and
    // saves them; the result of reading. Every operation but the trivial ones is refused before.
    bool initialise(AnyBookingSystemUIApp* ui);
    bool isInitialised() const { return m_initialised.load(); }
    // The UI application goes: nothing more is scheduled or deleted through a UI, and the call
    // returns once no call of the booking system still holds the application (a tick or location
    // pass calls it after letting go of its mutexes), so that the caller may delete it then. The
    // application must answer its pending calls meanwhile (or refuse them): a caller on the thread
    // that runs the application's posted calls closes that way first. Not to be called from
    // within one of the booking system's calls to the application.
    void releaseUI(AnyBookingSystemUIApp* ui);

    // Making and deleting bookings.
    bool makeBooking(const char* crid, const char* name, const char* description, const Guidance& guidance, int priority, bool replaceContent,
                     int showBooking, bool showContent, int maxMissedDurationSecs, const char* locations, BookingResult& result,
                     unsigned userFlags, const ServiceEvent* event);
    bool deleteBooking(const char* crid);
    bool cancelByCrid(const char* crid, bool direct);
    bool deleteBookingByReminderId(int reminderId) override;
    bool deleteContent(const char* crid, bool deleteInstances);
    void clear(bool carryOutDeletions, bool direct);

    // DVR notifications.
    bool dvrNotifiesRecordingStarted(IVRAReminder& reminder, int recordingId) override;
    bool dvrNotifiesSuccessfulRecording(int recordingId) override;
    bool dvrNotifiesUnsuccessfulRecording(int recordingId) override;
    void dvrNotifiesRecordingDeleted(int recordingId);
    bool dvrNotifiesReminderRemoved(int reminderId);
    void dvrNotifiesReinitialiseSystem();
    void dvrNotifiesPlaybackStarted(int) {}
    void dvrNotifiesPlaybackEnd(int, int, int) {}
    void reminderEventRemoved(int reminderId) override { dvrNotifiesReminderRemoved(reminderId); }
    bool setServiceProvider(const char* provider, int reminderId);
    bool isCarousel(int) override { return false; }

    // The DVR controller's thread.
    void onBookingSystemTimer() override;
    void processEITMessage(BookingEitUpdate& update) override;
    bool eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& text, unsigned short genre,
                                 const DateTime& time, bool running);
    bool doUpdateLocationDataSource();

    AnyLocationDataSource* locationDataSourceIF() override { return &m_source; }
    bool isLocationResolutionScheduled() override { return m_resolutionScheduled.load(); }
    bool scheduleLocationResolution() override {
        m_resolutionScheduled.store(true);
        return true;
    }
    bool cancelLocationResolution() {
        m_interrupt.store(true);
        return true;
    }

    // Queries.
    // The booking's information; copies taken under the data mutex.
    bool getBookingInfo(const char* crid, BookingInfo& info);
    void getVisibleBookingInfo(ArrayOfBookingInfo& infos, bool internal) override;
    bool queryBookingInfoForReminderId(int reminderId, ArrayOfBookingQueryResult& results);
    bool queryBookingInfoForRecordingId(int recordingId, ArrayOfBookingQueryResult& results);
    bool checkBooking(const char* crid, int& status);
    bool checkContent(const char* crid, int& status);
    bool checkContentAcquired(const char* crid, bool& acquired);
    bool checkContentScheduled(const char* crid, bool& scheduled);
    bool isScheduled(const ServiceEvent& event);
    // The parent CRIDs of the content (a copy; empty when there is none).
    std::vector<UString> getParentCridsReference(const char* crid);
    bool recordedProgrammeInfo(const char* crid, UString& serviceName, int& recordedSeconds, int& missedSeconds, UString& programmeName,
                               UString& description);
    bool searchRecordedProgrammes(int kind, const char* query, int sortOrder, const char* cridFilter, UString& result, int& count);

    // The identifier counter shared by bookings, contents and transmissions; after -1 it
    // restarts at 1.
    static int getNextBookingSystemId();
    static void setNextBookingSystemId(int highest);
    static BookingSystem* residentProgramLink();
    // Sets the resident booking system's interrupt flag (the remote control dropped a key).
    static void remoteKeysBlocked();

    // Title match with "?", "*" and "[set]", case-sensitive over the whole name; linear in the
    // lengths of both (a "*" never makes it retry more than once per character).
    static bool matchesTitle(const char* pattern, const char* name);

    // The tick counter and cursors, for diagnostics.
    int tickCounter() const { return m_tickCounter; }

private:
    // A call's hold on the UI application, taken before its mutexes: releaseUI waits until no
    // hold is left. Null (and no hold) once the application was released.
    class UIUse {
    public:
        explicit UIUse(BookingSystem& system);
        ~UIUse();
        AnyBookingSystemUIApp* get() const { return m_ui; }

    private:
        UIUse(const UIUse&) = delete;
        UIUse& operator=(const UIUse&) = delete;
        BookingSystem& m_system;
        AnyBookingSystemUIApp* m_ui;
    };

    BookingSystem(const BookingSystem&) = delete;
    BookingSystem& operator=(const BookingSystem&) = delete;

    bool readData();
    void validateData();
    void deleteAnySpuriousFiles();
    void saveAll();

    // The resolution pass; deletions and scheduling it collects are run by the caller's code
    // after the mutexes are released.
    bool doLocationResolution(bool now, SchedulingHelper& scheduling);
    bool resolveBooking(Booking& booking, SchedulingHelper& scheduling, DateTime now);
    bool resolveGroupCrid(Booking& booking, const char* crid, ArrayOfUString& children, std::vector<UString>& parents,
                          std::vector<Content*>& found, int& acquiredCount, bool final, const DateTime& now);
    bool programmeCridFound(const char* crid, Booking& booking, LocationAcquire acquire, bool final, const ArrayOfUString& locations,
                            const std::vector<UString>& parents, std::vector<Content*>& found, int& acquiredCount, const DateTime& now);
    void sortContentInstances(Content& content, const Booking& booking);
    bool reinstateDeletedTxInstance(const char* crid, const char* name, const char* description, int priority, int showBooking,
                                    bool showContent, SchedulingHelper& scheduling, const DateTime& now, const char* locator);
    void createTimersForTxInstancesAwaitingScheduling(const DateTime& now, SchedulingHelper& scheduling);
    // At start-up: the timer slice's work over every booking at once, so that the stored
    // bookings' reminders are in force as soon as the booking system runs.
    void scheduleStoredBookings();
    // The content's broadcasts awaiting scheduling collected for their reminders, as the booking
    // names them.
    static void scheduleRemindersOf(const Booking& booking, Content& content, const DateTime& now, SchedulingHelper& scheduling);
    void deleteRedundantTxInstances(const DateTime& now, DeletionHelper& deletion);
    // Runs the collected reminders (outside every mutex), then writes the results back.
    void scheduleCollected(SchedulingHelper& scheduling, bool now);
    void collectResults(TxInstance& instance, int recordingStatsDuration, int recordingStatsSize, ArrayOfBookingQueryResult& results);
    bool fillBookingInfo(const Booking& booking, BookingInfo& info) const;
    bool contentScheduled(const Content& content) const;

    AnyBookingSystemDvr& m_dvr;
    BookingCollection& m_bookings;
    ContentCollection& m_contents;
    TxInstanceCollection& m_txInstances;
    AnyLocationDataSource& m_source;
    IVRAFilePath m_bookingsFolder;
    IVRAFilePath m_backupFolder;
    std::atomic<AnyBookingSystemUIApp*> m_ui;
    std::mutex m_uiUseMutex;  // m_uiUses; taken last
    std::condition_variable m_uiUsesEnded;
    int m_uiUses = 0;

    std::atomic<bool> m_initialised;
    std::atomic<bool> m_resolutionScheduled;
    std::atomic<bool> m_interrupt;
    ZidadMutex m_dataMutex;   // the collections and their files
    ZidadMutex m_timerMutex;  // a tick's work and makeBooking; before the data mutex

    // The DVR controller's thread.
    std::vector<EitEventIdentifier> m_runningEvents;
    int m_tickCounter;
    bool m_toggle;
    // Cursors of work spread over ticks (timer mutex).
    int m_redundancyIndex;
    int m_timerBookingIndex;
    int m_timerContentIndex;
    int m_resolutionBookingIndex;
};

#endif
