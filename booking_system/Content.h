// Content: one programme CRID that a booking resolved to, with the transmission instances that
// broadcast it (not owned, in order of preference), the parent CRIDs it was found through, its
// status and the number of bookings that hold it. Saved in a ".cnt" file through its
// ContentStorage (owned) whenever it changed.
#ifndef BOOKING_SYSTEM_CONTENT_H
#define BOOKING_SYSTEM_CONTENT_H

#include "booking_system/AnyTxInstance.h"
#include "booking_system/Booking.h"
#include "booking_system/TvaCrid.h"

#include <utility>
#include <vector>

class AnyTxInstanceComparer;
class BookingCollection;
class ContentStorage;
class DeletionHelper;
class SchedulingHelper;
class TxInstanceCollection;

typedef std::vector<TvaCrid*> ArrayOfTvaCridPtr;
typedef std::vector<std::pair<DateTime, bool>> ArrayOfBookingArray;

class Content {
public:
    enum AcquireContentType { SINGLE_INSTANCE = 0, ALL_INSTANCES = 1 };
    enum ContentStatus { STATUS_NONE = 0, STATUS_NEW = 1, STATUS_SCHEDULED = 2, STATUS_FAILED = 3, STATUS_ACQUIRED = 5 };
    enum : unsigned { MAXIMUM_INSTANCE_IDS = 512 };

    // Takes the storage (may be null).
    Content(int id, ContentStorage* storage);
    ~Content();
    Content& operator=(const Content& other);

    void initialise(const char* crid, AcquireContentType type);
    void resetData();

    int getId() const { return m_id; }
    ContentStatus getStatus() const { return m_status; }
    void setStatus(ContentStatus status);
    AcquireContentType getAcquireContentType() const { return m_acquireType; }
    int getBookingRefcount() const { return m_bookingRefcount; }
    void setBookingRefcount(int count);
    const UString& getCridReference() const { return m_crid.getCridReference(); }
    int getNumberOfTxInstances() const { return static_cast<int>(m_txInstances.size()); }
    const ArrayOfAnyTxInstancePtr& getTxInstancePtrReference() const { return m_txInstances; }
    const std::vector<int>& getTxInstanceIdsReference() const { return m_txInstanceIds; }
    const ArrayOfTvaCridPtr& getParentCridsReference() const { return m_parentCrids; }
    int getSizeParentCridHeriachy() const { return static_cast<int>(m_parentCrids.size()); }
    bool isChanged() const { return m_changed; }

    bool associateBooking(Booking& booking);
    void disassociateBooking();
    bool disassociateBooking(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                             DeletionHelper& deletion, bool deleteInstances, bool deleteEmptyBookings);
    void prepareForDeletion(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                            DeletionHelper& deletion, bool deleteInstances, bool deleteEmptyBookings);
    bool associateTxInstance(AnyTxInstance* instance);
    bool isAssociatedTxInstance(int id) const;
    void disassociateTxInstance(const AnyTxInstance* instance);
    void crossReferenceTxInstances(TxInstanceCollection& txInstances);
    void destroyTxInstances(TxInstanceCollection& txInstances);
    void clearReferences() { m_txInstances.clear(); }
    void updateStatus(bool locationsRemoved);
    bool isScheduled() const;
    AnyTxInstance* getAcquiredTxInstance() const;
    bool getMostRecentAcquiredStartTime(DateTime& time) const;
    void sortTxInstances(const AnyTxInstanceComparer& comparer);
    void sortTxInstances();
    bool addParentCrid(const char* text);
    bool scheduleReminders(SchedulingHelper& scheduling, const DateTime& now, const UString& name, const UString& description, int priority,
                           Booking::ShowBooking showBooking, bool showContent, const Guidance& guidance);
    // The content holds the instance, now acquired: it becomes acquired and keeps only that
    // instance; the bookings are told. False when it does not hold the instance.
    bool dvrNotifiesSuccessfulRecording(int txInstanceId, BookingCollection& bookings, TxInstanceCollection& txInstances);
    void dvrNotifiesUnsuccessfulRecording(int txInstanceId, BookingCollection& bookings);
    void dvrNotifiesRecordingDeleted(int txInstanceId, BookingCollection& bookings);

    bool save();
    bool read(int& highestId);
    bool deleteStorage();

private:
    friend class ContentStorage;
    Content(const Content&) = delete;
    void clearParentCrids();

    AcquireContentType m_acquireType;
    int m_bookingRefcount;
    TvaCrid m_crid;
    bool m_changed;
    int m_id;
    ArrayOfTvaCridPtr m_parentCrids;
    ContentStatus m_status;
    std::vector<int> m_txInstanceIds;
    ArrayOfAnyTxInstancePtr m_txInstances;
    ContentStorage* m_storage;
    ArrayOfBookingArray m_scheduledStarts;
};

#endif
