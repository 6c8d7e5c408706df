// TxInstance: one broadcast of a content: its events (the parts of a split programme, in start
// order), each with its locator, the reminder and recording made for it and the times actually
// broadcast; its texts, genre, status and the number of contents that refer to it. Saved in a
// ".stxi" file through its TxInstanceStorage (owned) whenever it changed.
#ifndef BOOKING_SYSTEM_TXINSTANCE_H
#define BOOKING_SYSTEM_TXINSTANCE_H

#include "booking_system/AnyTxInstance.h"
#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/TvaDvbLocator.h"

#include <cstdint>
#include <vector>

class AnyBookingSystemDvr;
class AnyBookingSystemUIApp;
class IVRAReminder;
class TxInstanceStorage;

// Instances live in a TxInstanceCollection, which finds them by id, location, reminder or
// recording. Status, texts and reference count belong to the broadcast as a whole, while reminder
// and recording ids are held per event, so one instance can match several of each.
class TxInstance : public AnyTxInstance {
public:
    enum : unsigned { SCHEDULING_WINDOW = 43200 };

    struct Event {
        // A new event has recording id 0 and reminder id -1, the values for none. They differ, so
        // a test for a missing recording cannot be reused for a reminder.
        Event() : recordingId(0), reminderId(-1), scheduledDuration(0), broadcastDuration(0), recorded(false) {}
        explicit Event(const TvaDvbLocator& l);
        // Takes the locator's fields and times when it equals this event's locator.
        bool updateTimeAndDuration(const TvaDvbLocator& l);
        int recordingId;
        int reminderId;
        UString uniqueRecordingName;
        TvaDvbLocator locator;
        DateTime scheduledStart;
        unsigned scheduledDuration;
        DateTime broadcastStart;
        unsigned broadcastDuration;
        bool recorded;
    };
    typedef std::vector<Event> ArrayOfEvent;

    // Takes the storage (may be null).
    TxInstance(int id, TxInstanceStorage* storage);
    ~TxInstance() override;

    // Ordering rests on isStartTimeEarlier, so the two cannot disagree. It compares objects:
    // sorting a vector of TxInstance pointers needs a comparator that dereferences them, or the
    // addresses are compared instead.
    bool operator<(const AnyTxInstance& other) const override { return isStartTimeEarlier(other); }
    bool associateContent(Content& content) override;
    int disassociateContent() override;
    // When this returns true the collection erases and deletes the object at once, so pointers to
    // it must not be used afterwards. The overload without arguments serves destroy, which calls
    // deleteStorage itself.
    bool disassociateContent(DeletionHelper& deletion, ContentCollection& contents, const char* crid) override;
    bool deleteStorage() override;
    bool dvrNotifiesReinitialiseSystem();
    bool dvrNotifiesReminderRemoved(int reminderId);
    bool dvrNotifiesRecordingDeleted();
    bool dvrNotifiesRecordingStarted(int recordingId, const char* uniqueName, const IVRAReminder& reminder);
    bool dvrNotifiesSuccessfulRecording(int recordingId) override;
    bool eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& description,
                                 unsigned short genre, const DateTime& time, bool running);
    int getContentRefcount() const override { return m_contentRefcount; }
    void setContentRefcount(int count) override;
    int getId() const override { return m_id; }
    // Refers to the member itself, so it is valid only while the instance lives and shows later
    // changes to the text.
    const UString& getNameReference() const { return m_name; }
    const UString& getDescriptionReference() const { return m_description; }
    const UString& getUniqueRecordingNameReference() const;
    bool setNameAndDescription(const char* name, const char* description);
    unsigned short getGenre() const { return m_genre; }
    bool setGenre(unsigned short genre);
    // Leaves the argument as it was, so the caller must test the result before reading it.
    bool getCarouselId(int&) const { return false; }
    bool setReminderId(int reminderId, const TvaDvbLocator& locator) override;
    bool setRecordingId(int recordingId, const TvaDvbLocator& locator);
    bool matchReminderId(int reminderId) const override;
    bool matchRecordingId(int recordingId) const override;
    TxInstanceStatus getStatus() const override { return m_status; }
    void setStatus(TxInstanceStatus status) override { m_status = status; }
    void setServiceProvider(const char* provider);
    const UString& getServiceProvider() const { return m_serviceProvider; }
    bool getDvbServiceTriple(int& originalNetworkId, int& transportStreamId, int& serviceId) const override;
    int getEitEventId() const;
    const TvaDvbLocator* getTvaDvbLocator() const override;
    bool getStartTimes(DateTime& start, unsigned& duration, DateTime& scheduledStart, unsigned& scheduledDuration) const;
    const DateTime& getBroadcastTimeReference(unsigned& duration) const override;
    bool isStartTimeEarlier(const AnyTxInstance& other) const override;
    bool isEndEarlierThan(const DateTime& time) const override;
    bool isStartLaterThan(const DateTime& time) const;
    bool isAtLocation(const CarouselDvbLocator& locator) const override;
    bool isAtLocation(int onid, int tsid, int sid, int eventId) const override;
    bool isCarousel() const override { return false; }
    bool isAcquired() const override { return m_status == ACQUIRED; }
    // The collection passes one variable through the reads of all files at start-up, so its value
    // has to carry on from one call to the next.
    bool read(int& highestId);
    bool save() override;
    bool recordedProgrammeInfo(AnyBookingSystemDvr& dvr, UString& serviceName, int& recordedSeconds, DateTime& broadcastStart,
                               int& missedSeconds, UString& eventName, UString& description) const;
    bool resetData();
    bool scheduleReminder(SchedulingHelper& scheduling, const DateTime& now, const UString& name, const UString& description, int priority,
                          Booking::ShowBooking showBooking, bool showContent, const Guidance& guidance) override;
    void validateData(AnyBookingSystemUIApp* ui, AnyBookingSystemDvr* dvr);
    // Ownership of the locators passes to the instance: createTxInstance neither frees nor uses
    // them after this call.
    bool takeDvbLocator(ArrayOfCarouselDvbLocatorPtr& locators);
    bool takeDvbLocator(CarouselDvbLocator* locator);
    void getReminderIds(std::vector<int>& ids) const;
    void setDeletedRemoveReminders(DeletionHelper& deletion);
    bool scheduleChanged(SchedulingHelper& scheduling) override;
    bool clearLocation();
    void updateStatus();

    // Gives the live vector, not a copy: iterators and references taken from it can become invalid
    // as soon as events are added or sorted.
    const ArrayOfEvent& events() const { return m_events; }
    bool isChanged() const { return m_changed; }

private:
    // encode reads the private fields and decode writes them directly, without going through the
    // setters. A new field that must survive a restart therefore needs a record in both.
    friend class TxInstanceStorage;
    // The storage is owned through a raw pointer, so a copied instance would lead to the same
    // storage being deleted twice.
    TxInstance(const TxInstance&) = delete;
    TxInstance& operator=(const TxInstance&) = delete;
    void sortEvents();

    // Is 0 while the collection is still reading the instance from its file.
    // TxInstanceStorage::save refuses an instance with id 0.
    int m_id;
    bool m_changed;
    TxInstanceStatus m_status;
    UString m_name;
    UString m_description;
    UString m_serviceProvider;
    unsigned short m_genre;
    int m_contentRefcount;
    TxInstanceStorage* m_storage;
    ArrayOfEvent m_events;
};

#endif
