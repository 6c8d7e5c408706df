// Booking: one request of the viewer to record by CRID (a programme or a series), with its texts,
// options and status, and the contents its CRID resolved to (not owned). Saved in a ".buk" file
// through its BookingStorage (owned) whenever it changed.
#ifndef BOOKING_SYSTEM_BOOKING_H
#define BOOKING_SYSTEM_BOOKING_H

#include "booking_system/TvaCrid.h"
#include "slx/tables/Guidance.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <cstdint>
#include <vector>

// The forward declarations are enough here because these types appear only as pointers and
// references; code that calls into them must include their own headers.
class BookingCollection;
class BookingStorage;
class Content;
class ContentCollection;
class DeletionHelper;
class SchedulingHelper;
class ServiceEvent;
class TxInstanceCollection;

// Content ids as read from a booking file (named apart from the runtime's integer array).
typedef std::vector<int> ContentIdList;
// The vector holds plain pointers and frees nothing, so a content must be taken out with
// removeContent before it is destroyed.
typedef std::vector<Content*> ArrayOfContentPtr;

class Booking {
public:
    // The values are written to the file as one byte (tag 9), so renumbering them would change the
    // meaning of saved bookings. SHOWN_REPEATING is also the mark of a series, see isSeries.
    enum ShowBooking { NOT_SHOWN = 0, SHOWN = 1, SHOWN_REPEATING = 2 };
    // Saved as one byte, so the numbers must stay as they are. A final resolution turns BOOKED
    // into LOCATED; losing a content later turns LOCATED into FAILED and COMPLETE into REMOVED.
    enum BookingStatus { STATUS_NONE = 0, STATUS_BOOKED = 1, STATUS_LOCATED = 2, STATUS_SCHEDULED = 3, STATUS_COMPLETE = 4,
                         STATUS_REMOVED = 5, STATUS_FAILED = 6 };
    enum : int { DEFAULT_MAX_MISSED_SECONDS = 120 };

    // Takes the storage (may be null).
    Booking(int id, BookingStorage* storage);
    ~Booking();
    Booking& operator=(const Booking& other);

    bool initialise(const char* crid, bool bookedByUIApp, const char* name, const char* description, const Guidance& guidance,
                    int maxMissedDurationSecs, const ServiceEvent* event, int priority, bool replaceContent, ShowBooking showBooking,
                    bool showContent, unsigned userFlags);
    // Must leave the texts and the id list empty, because decoding appends to them and may run a
    // second time on the backup file.
    void resetData();

    void crossReferenceBookings(ContentCollection& contents);
    bool associateContent(Content* content, bool recorded);
    bool isAssociatedContent(int contentId) const;
    // Drops the content from the list (first occurrence); whether it was held.
    bool removeContent(const Content* content);
    void dvrNotifiesSuccessfulRecording(Content* content);
    void dvrNotifiesRecordingDeleted(Content* content);
    void setStatus(BookingStatus status);
    void updateStatus();
    void validateData();

    int getId() const { return m_id; }
    int getSid() const { return m_serviceId; }
    BookingStatus getStatus() const { return m_status; }
    const UString& getCridReference() const { return m_crid.getCridReference(); }
    const ArrayOfContentPtr& getContentPtrArrayReference() const { return m_contents; }
    const ContentIdList& getContentIdsReference() const { return m_contentIds; }
    int getNumberOfAssociatedContent() const { return static_cast<int>(m_contents.size()); }
    bool isUIAppBooked() const { return m_bookedByUIApp; }
    UString getBookingDescription() const { return m_description; }
    const UString& getBookingDescriptionReference() const { return m_description; }
    UString getBookingName() const { return m_name; }
    const UString& getBookingNameReference() const { return m_name; }
    int getBookingPriority() const { return m_priority; }
    ShowBooking getShowBooking() const { return m_showBooking; }
    bool isShowContent() const { return m_showContent; }
    bool isReplaceContent() const { return m_replaceContent; }
    int getMaxMissedDurationSecs() const { return m_maxMissedDurationSecs; }
    const UString& getSelectedEventLocation() const { return m_selectedEventLocation; }
    void clearSelectedEventLocation() { m_selectedEventLocation.clear(); }
    unsigned userFlags() const { return m_userFlags; }
    int getRecordedCount() const { return m_recordedCount; }
    const Guidance& getGuidance() const { return m_guidance; }
    bool isChanged() const { return m_changed; }
    void setReplaceContent(bool replace);

    bool save();
    // highestId is handed on from file to file while the collections are read; new ids continue
    // from its last value.
    bool read(int& highestId);
    bool deleteStorage();
    // BookingCollection::deleteBooking erases and frees the object once this has returned true; on
    // false the booking stays where it is.
    bool deleteBooking(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances, DeletionHelper& deletion);
    bool scheduleReminders(SchedulingHelper& scheduling, DateTime& now);

private:
    // The storage reads and writes the private fields directly, so a newly saved field needs a tag
    // in both encode and decode.
    friend class BookingStorage;
    // A copy would hold the same m_storage pointer and so give the storage two owners.
    Booking(const Booking&) = delete;
    bool isSeries() const { return m_showBooking == SHOWN_REPEATING; }

    UString m_description;
    UString m_name;
    // One byte in memory and in the file, so a priority above 255 cannot be kept.
    uint8_t m_priority;
    // The list as decoded. It is written back only while m_contents is empty, so the ids survive a
    // save made before they were matched to contents.
    ContentIdList m_contentIds;
    ArrayOfContentPtr m_contents;
    TvaCrid m_crid;
    bool m_changed;
    // Zero until a real id is known; BookingStorage::save refuses a booking with id 0.
    int m_id;
    int m_recordedCount;
    BookingStorage* m_storage;
    bool m_replaceContent;
    ShowBooking m_showBooking;
    bool m_showContent;
    int m_maxMissedDurationSecs;
    BookingStatus m_status;
    bool m_bookedByUIApp;
    unsigned m_userFlags;
    Guidance m_guidance;
    UString m_selectedEventLocation;
    // -1 stands for no particular service; with another value sortContentInstances orders the
    // transmissions with the comparer built for that service.
    int m_serviceId;
};

typedef std::vector<Booking*> ArrayOfBookingPtr;

#endif
