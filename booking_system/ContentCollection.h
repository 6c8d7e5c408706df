// ContentCollection: owns every content: look-ups, creation with its files, the rules by which
// contents follow the DVR's results, reading at start-up and saving.
#ifndef BOOKING_SYSTEM_CONTENTCOLLECTION_H
#define BOOKING_SYSTEM_CONTENTCOLLECTION_H

#include "booking_system/Content.h"
#include "ivra/IVRAFilePath.h"

#include <functional>

class BookingCollection;
class DeletionHelper;
class TxInstanceCollection;

class ContentCollection {
public:
    // Called once for each new content. It must give a number no other content has, since look-ups
    // return the first match, and never 0, which ContentStorage refuses to save.
    typedef std::function<int()> IdentifierSource;

    ContentCollection(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder, IdentifierSource nextId)
        : m_bookingsFolder(bookingsFolder), m_backupFolder(backupFolder), m_nextId(std::move(nextId)) {}
    // Deletes the contents, not their files.
    ~ContentCollection();

    int getNumberOfContent() const { return static_cast<int>(m_contents.size()); }
    // The index is a position in the list and shifts when an earlier content is removed, so it
    // should not be kept across a deletion.
    Content* getContentByIndex(int index) const;
    int getContentIndexById(int id) const;
    Content* getContentById(int id) const;
    Content* getContentByCrid(const char* crid) const;
    int getContentIndexByCridInternal(const char* crid) const;
    Content* searchContentByTxInstanceId(int txInstanceId, int startIndex, int& index) const;

    Content* createContent(const char* crid, Content::AcquireContentType type, Booking* booking);
    bool disassociateBooking(BookingCollection& bookings, TxInstanceCollection& txInstances, DeletionHelper& deletion, Content* content,
                             bool deleteInstances, bool deleteEmptyBookings);
    void disassociateTxInstance(const AnyTxInstance* instance);
    void crossReferenceTxInstances(TxInstanceCollection& txInstances);
    // Drops the instance pointers but keeps the contents, for use when the instances are about to
    // go away.
    void clearReferences();
    void dvrNotifiesUnsuccessfulRecording(int txInstanceId, BookingCollection& bookings);
    void dvrNotifiesRecordingDeleted(int txInstanceId, BookingCollection& bookings);
    void dvrNotifiesSuccessfulRecording(AnyTxInstance& instance, BookingCollection& bookings, TxInstanceCollection& txInstances,
                                        DeletionHelper& deletion);
    void housekeep(BookingCollection& bookings, TxInstanceCollection& txInstances, DeletionHelper& deletion);
    void destroy(Content* content);
    // Raises highestId to the largest id found, so that new identifiers can start above it.
    bool read(int& highestId);
    bool save();

private:
    // A copy would hold the same pointers, and both destructors would delete them.
    ContentCollection(const ContentCollection&) = delete;
    ContentCollection& operator=(const ContentCollection&) = delete;
    // Removes it from the list and deletes the object (not its files).
    void remove(Content* content);

    // Owns the contents, in the order they were read or created.
    ArrayOfContentPtr m_contents;
    // Both folders are handed to the ContentStorage of each content, and new file names are
    // generated in this one.
    IVRAFilePath m_bookingsFolder;
    IVRAFilePath m_backupFolder;
    IdentifierSource m_nextId;
};

#endif
