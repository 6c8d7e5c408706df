// The bookings: look-ups, creation, deletion, status rules, files.
#include "booking_system/BookingCollection.h"

#include "booking_system/BookingStorage.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/StorageHelper.h"
#include "ivra/IVRADirectoryIterator.h"

BookingCollection::~BookingCollection() {
    // The vector holds owning pointers, so each booking is freed here.
    for (Booking* b : m_bookings) delete b;
}

Booking* BookingCollection::getBookingByIndex(int index) const {
    // Out-of-range positions give null, which lets the look-ups by id and by CRID pass their -1
    // straight in.
    if (index < 0 || index >= static_cast<int>(m_bookings.size())) return nullptr;
    return m_bookings[static_cast<size_t>(index)];
}

Booking* BookingCollection::getBookingById(int id) const { return getBookingByIndex(getBookingIndexById(id)); }

int BookingCollection::getBookingIndexById(int id) const {
    for (size_t i = 0; i < m_bookings.size(); ++i) {
        if (m_bookings[i]->getId() == id) return static_cast<int>(i);
    }
    return -1;
}

Booking* BookingCollection::getBookingByCrid(const char* crid) const { return getBookingByIndex(getBookingIndexByCridInternal(crid)); }

int BookingCollection::getBookingIndexByCridInternal(const char* crid) const {
    // A null CRID matches nothing, so callers need not test for it first.
    if (crid == nullptr) return -1;
    for (size_t i = 0; i < m_bookings.size(); ++i) {
        if (m_bookings[i]->getCridReference() == crid) return static_cast<int>(i);
    }
    return -1;
}

// Calling again with startIndex set to index + 1 finds the next holder. If the bookings at 1 and 4
// hold the content, a start of 0 gives 1, a start of 2 gives 4, and a start of 5 gives null with
// index -1.
Booking* BookingCollection::searchBookingByContentId(int startIndex, int contentId, int& index) const {
    for (int i = startIndex < 0 ? 0 : startIndex; i < static_cast<int>(m_bookings.size()); ++i) {
        if (m_bookings[static_cast<size_t>(i)]->isAssociatedContent(contentId)) {
            index = i;
            return m_bookings[static_cast<size_t>(i)];
        }
    }
    index = -1;
    return nullptr;
}

bool BookingCollection::checkBookingStatus(const char* crid, Booking::BookingStatus& status) const {
    Booking* b = getBookingByCrid(crid);
    // On false the caller's status keeps its old value.
    if (b == nullptr) return false;
    status = b->getStatus();
    return true;
}

Booking* BookingCollection::createBooking(const char* crid, bool bookedByUIApp, const char* name, const char* description,
                                          const Guidance& guidance, int priority, bool replaceContent, Booking::ShowBooking showBooking,
                                          bool showContent, int maxMissedDurationSecs, unsigned userFlags, const ServiceEvent* event) {
    // There is one booking per CRID: a second request for a CRID already held gives null and
    // leaves the first booking untouched.
    if (crid == nullptr || crid[0] == '\0' || getBookingIndexByCridInternal(crid) >= 0) return nullptr;
    IVRAFilePath path;
    if (!StorageHelper::generateUniquePath(m_bookingsFolder, "", ".buk", path)) return nullptr;
    Booking* booking = new Booking(m_nextId(), new BookingStorage(m_bookingsFolder, m_backupFolder, path.getRawFilename()));
    if (!booking->initialise(crid, bookedByUIApp, name, description, guidance, maxMissedDurationSecs, event, priority, replaceContent,
                             showBooking, showContent, userFlags)) {
        delete booking;
        return nullptr;
    }
    m_bookings.push_back(booking);
    if (!booking->save()) {
        // The main file may have been written before the backup failed, so both are removed;
        // otherwise the booking could come back at the next read. pop_back takes the right entry
        // because this booking was pushed last.
        booking->deleteStorage();
        m_bookings.pop_back();
        delete booking;
        return nullptr;
    }
    return booking;
}

bool BookingCollection::deleteBooking(ContentCollection& contents, TxInstanceCollection& txInstances, DeletionHelper& deletion, const char* crid) {
    int index = getBookingIndexByCridInternal(crid);
    if (index < 0) return false;
    Booking* b = m_bookings[static_cast<size_t>(index)];
    // A refusal leaves the booking in the list and in memory.
    if (!b->deleteBooking(*this, contents, txInstances, deletion)) return false;
    // The booking may have moved while its contents went.
    index = -1;
    for (size_t i = 0; i < m_bookings.size(); ++i) {
        if (m_bookings[i] == b) index = static_cast<int>(i);
    }
    if (index >= 0) m_bookings.erase(m_bookings.begin() + index);
    delete b;
    return true;
}

void BookingCollection::crossReferenceBookings(ContentCollection& contents) {
    for (Booking* b : m_bookings) b->crossReferenceBookings(contents);
}

void BookingCollection::contentStatusBecameFailed(int contentId) {
    for (Booking* b : m_bookings) {
        // Only a LOCATED booking fails; one that is already complete keeps its status when a
        // content of it fails.
        if (b->isAssociatedContent(contentId) && b->getStatus() == Booking::STATUS_LOCATED) b->setStatus(Booking::STATUS_FAILED);
    }
}

void BookingCollection::disassociateContent(const Content* content, bool deleteEmptyBookings) {
    // The loop head has no increment: an erase moves the next booking into position i, and that
    // one must be looked at too.
    for (size_t i = 0; i < m_bookings.size();) {
        Booking* b = m_bookings[i];
        if (!b->removeContent(content)) {
            ++i;
            continue;
        }
        // A booking still waiting for its recording has failed, while one that was complete has
        // had its recording removed. Other statuses stay.
        if (b->getStatus() == Booking::STATUS_LOCATED) b->setStatus(Booking::STATUS_FAILED);
        else if (b->getStatus() == Booking::STATUS_COMPLETE) b->setStatus(Booking::STATUS_REMOVED);
        // A booking that is still BOOKED is kept though empty, since its CRID has yet to be
        // located.
        if (deleteEmptyBookings && b->getNumberOfAssociatedContent() == 0 && b->getStatus() != Booking::STATUS_BOOKED) {
            b->deleteStorage();
            m_bookings.erase(m_bookings.begin() + static_cast<long>(i));
            delete b;
            continue;
        }
        ++i;
    }
}

void BookingCollection::dvrNotifiesSuccessfulRecording(Content* content) {
    for (Booking* b : m_bookings) b->dvrNotifiesSuccessfulRecording(content);
}

void BookingCollection::dvrNotifiesRecordingDeleted(Content* content) {
    for (Booking* b : m_bookings) b->dvrNotifiesRecordingDeleted(content);
}

bool BookingCollection::read(int& highestId) {
    // The names are gathered before a file is opened, because reading a bad pair deletes files
    // from the very folder being walked.
    std::vector<UString> names;
    for (IVRADirectoryIterator it(m_bookingsFolder, UString("*.buk")); it.isValid(); it.next()) {
        if (!it.info().isDirectory()) names.push_back(it.info().name());
    }
    for (const UString& name : names) {
        // Id 0 is a placeholder that the id in the file replaces.
        Booking* b = new Booking(0, new BookingStorage(m_bookingsFolder, m_backupFolder, name.charArray()));
        if (b->read(highestId)) m_bookings.push_back(b);
        else delete b;
    }
    return true;
}

bool BookingCollection::save() {
    bool ok = true;
    // The call to save stands before ok in the expression, so one failure does not stop the
    // remaining bookings from being saved.
    for (Booking* b : m_bookings) ok = b->save() && ok;
    return ok;
}
