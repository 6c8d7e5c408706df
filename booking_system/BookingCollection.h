// BookingCollection: owns every booking: look-ups, creation with its files, deletion, the status
// rules when contents fail, are recorded or are removed, reading at start-up and saving.
#ifndef BOOKING_SYSTEM_BOOKINGCOLLECTION_H
#define BOOKING_SYSTEM_BOOKINGCOLLECTION_H

#include "booking_system/Booking.h"
#include "ivra/IVRAFilePath.h"

#include <functional>

class ContentCollection;
class DeletionHelper;
class TxInstanceCollection;

class BookingCollection {
public:
    // Asked for one id per booking being created. It must not give 0, since a booking with that id
    // cannot be saved, nor an id already in use.
    typedef std::function<int()> IdentifierSource;

    BookingCollection(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder, IdentifierSource nextId)
        : m_bookingsFolder(bookingsFolder), m_backupFolder(backupFolder), m_nextId(std::move(nextId)) {}
    ~BookingCollection();

    int getNumberOfBookings() const { return static_cast<int>(m_bookings.size()); }
    Booking* getBookingByIndex(int index) const;
    Booking* getBookingById(int id) const;
    int getBookingIndexById(int id) const;
    Booking* getBookingByCrid(const char* crid) const;
    // Gives -1 when the CRID is null or not booked.
    int getBookingIndexByCridInternal(const char* crid) const;
    Booking* searchBookingByContentId(int startIndex, int contentId, int& index) const;
    bool checkBookingStatus(const char* crid, Booking::BookingStatus& status) const;

    // The returned booking stays owned by the collection. Null means that the CRID is empty or
    // already booked, or that the booking could not be set up or saved.
    Booking* createBooking(const char* crid, bool bookedByUIApp, const char* name, const char* description, const Guidance& guidance,
                           int priority, bool replaceContent, Booking::ShowBooking showBooking, bool showContent, int maxMissedDurationSecs,
                           unsigned userFlags, const ServiceEvent* event);
    bool deleteBooking(ContentCollection& contents, TxInstanceCollection& txInstances, DeletionHelper& deletion, const char* crid);
    void crossReferenceBookings(ContentCollection& contents);
    void contentStatusBecameFailed(int contentId);
    // With deleteEmptyBookings, bookings left without content are freed here, so pointers and
    // indexes taken before the call may be stale.
    void disassociateContent(const Content* content, bool deleteEmptyBookings);
    void dvrNotifiesSuccessfulRecording(Content* content);
    void dvrNotifiesRecordingDeleted(Content* content);
    bool read(int& highestId);
    bool save();

private:
    // Copying would give two owners of the same bookings.
    BookingCollection(const BookingCollection&) = delete;
    BookingCollection& operator=(const BookingCollection&) = delete;

    // Kept in the order of reading and creation. An erase shifts the later positions, so an index
    // holds only until the next deletion.
    ArrayOfBookingPtr m_bookings;
    IVRAFilePath m_bookingsFolder;
    IVRAFilePath m_backupFolder;
    IdentifierSource m_nextId;
};

#endif
