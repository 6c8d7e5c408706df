// AnyTxInstance: one broadcast of a content (its events, reminders and recordings), as the
// contents, the collections and the orderings see it. TxInstance is the broadcast kind.
#ifndef BOOKING_SYSTEM_ANYTXINSTANCE_H
#define BOOKING_SYSTEM_ANYTXINSTANCE_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <vector>

#include "booking_system/Booking.h"

// Describes a broadcast instance purely as an interface, without state or behaviour of its own, so
// contents and orderings can work on it through base pointers. The comparers use operator< as
// their common fallback and the locator to find the service. The remaining calls carry reminder
// and recording events in, and tie the instance to contents or release it from them.
class CarouselDvbLocator;
class Content;
class ContentCollection;
class DeletionHelper;
class SchedulingHelper;
class TvaDvbLocator;

class AnyTxInstance {
public:
    enum TxInstanceStatus { AWAITING = 0, SCHEDULED = 1, RECORDING = 2, ACQUIRED = 3, DELETED = 4 };

    // Virtual, so deleting through an AnyTxInstance pointer runs the derived destructor.
    virtual ~AnyTxInstance() {}
    // The comparers return this result directly to a sort, so it must be a strict ordering: no
    // instance may be less than itself.
    virtual bool operator<(const AnyTxInstance& other) const = 0;
    virtual int getId() const = 0;
    virtual TxInstanceStatus getStatus() const = 0;
    virtual void setStatus(TxInstanceStatus status) = 0;
    virtual int getContentRefcount() const = 0;
    virtual void setContentRefcount(int count) = 0;
    virtual bool getDvbServiceTriple(int& originalNetworkId, int& transportStreamId, int& serviceId) const = 0;
    // May be null; the comparers test for that before reading the service ids.
    virtual const TvaDvbLocator* getTvaDvbLocator() const = 0;
    virtual const DateTime& getBroadcastTimeReference(unsigned& duration) const = 0;
    virtual bool isStartTimeEarlier(const AnyTxInstance& other) const = 0;
    virtual bool isEndEarlierThan(const DateTime& time) const = 0;
    virtual bool isAtLocation(const CarouselDvbLocator& locator) const = 0;
    virtual bool isAtLocation(int originalNetworkId, int transportStreamId, int serviceId, int eventId) const = 0;
    virtual bool matchReminderId(int reminderId) const = 0;
    virtual bool matchRecordingId(int recordingId) const = 0;
    virtual bool isAcquired() const = 0;
    virtual bool isCarousel() const = 0;
    virtual bool associateContent(Content& content) = 0;
    virtual int disassociateContent() = 0;
    virtual bool disassociateContent(DeletionHelper& deletion, ContentCollection& contents, const char* crid) = 0;
    virtual bool dvrNotifiesSuccessfulRecording(int recordingId) = 0;
    virtual bool scheduleReminder(SchedulingHelper& scheduling, const DateTime& now, const UString& name, const UString& description,
                                  int priority, Booking::ShowBooking showBooking, bool showContent, const Guidance& guidance) = 0;
    virtual bool scheduleChanged(SchedulingHelper& scheduling) = 0;
    virtual bool setReminderId(int reminderId, const TvaDvbLocator& locator) = 0;
    virtual bool save() = 0;
    virtual bool deleteStorage() = 0;
};

// Holds plain pointers: erasing or clearing entries does not delete the instances.
typedef std::vector<AnyTxInstance*> ArrayOfAnyTxInstancePtr;

#endif
