// The contents: look-ups, creation, the DVR's results, files.
#include "booking_system/ContentCollection.h"

#include "booking_system/BookingCollection.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "ivra/IVRADirectoryIterator.h"

ContentCollection::~ContentCollection() {
    for (Content* c : m_contents) delete c;
}

Content* ContentCollection::getContentByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_contents.size())) return nullptr;
    return m_contents[static_cast<size_t>(index)];
}

// Gives -1 when no content has the id; getContentByIndex turns that into null, which is how
// getContentById reports a miss.
int ContentCollection::getContentIndexById(int id) const {
    for (size_t i = 0; i < m_contents.size(); ++i) {
        if (m_contents[i]->getId() == id) return static_cast<int>(i);
    }
    return -1;
}

Content* ContentCollection::getContentById(int id) const { return getContentByIndex(getContentIndexById(id)); }

Content* ContentCollection::getContentByCrid(const char* crid) const { return getContentByIndex(getContentIndexByCridInternal(crid)); }

int ContentCollection::getContentIndexByCridInternal(const char* crid) const {
    if (crid == nullptr) return -1;
    for (size_t i = 0; i < m_contents.size(); ++i) {
        if (m_contents[i]->getCridReference() == crid) return static_cast<int>(i);
    }
    return -1;
}

// To find every holder of an instance, call again with index + 1 as the start. A negative start
// counts as 0, and index becomes -1 when nothing more is found.
Content* ContentCollection::searchContentByTxInstanceId(int txInstanceId, int startIndex, int& index) const {
    for (int i = startIndex < 0 ? 0 : startIndex; i < static_cast<int>(m_contents.size()); ++i) {
        if (m_contents[static_cast<size_t>(i)]->isAssociatedTxInstance(txInstanceId)) {
            index = i;
            return m_contents[static_cast<size_t>(i)];
        }
    }
    index = -1;
    return nullptr;
}

// Refuses a null or empty CRID and one that already has a content, so a CRID leads to at most one
// content made here. The caller gets a pointer that the collection still owns.
Content* ContentCollection::createContent(const char* crid, Content::AcquireContentType type, Booking* booking) {
    if (crid == nullptr || crid[0] == '\0' || getContentIndexByCridInternal(crid) >= 0) return nullptr;
    IVRAFilePath path;
    // The path is settled before m_nextId() is called, so a failure here uses up no identifier.
    if (!StorageHelper::generateUniquePath(m_bookingsFolder, "", ".cnt", path)) return nullptr;
    Content* content = new Content(m_nextId(), new ContentStorage(m_bookingsFolder, m_backupFolder, path.getRawFilename()));
    content->initialise(crid, type);
    m_contents.push_back(content);
    // The booking is linked before the first save, so that the file already holds the reference
    // count.
    if (booking != nullptr) content->associateBooking(*booking);
    if (!content->save()) {
        // Undoes the steps above: the booking lets go of the pointer first, because remove()
        // deletes the object.
        if (booking != nullptr) booking->removeContent(content);
        content->deleteStorage();
        remove(content);
        return nullptr;
    }
    return content;
}

void ContentCollection::remove(Content* content) {
    for (auto it = m_contents.begin(); it != m_contents.end(); ++it) {
        if (*it == content) {
            m_contents.erase(it);
            delete content;
            return;
        }
    }
}

// True means the content has been deleted and the caller's pointer must not be used again. False
// covers a null or unknown content as well as one that other bookings still hold.
bool ContentCollection::disassociateBooking(BookingCollection& bookings, TxInstanceCollection& txInstances, DeletionHelper& deletion,
                                            Content* content, bool deleteInstances, bool deleteEmptyBookings) {
    if (content == nullptr || getContentIndexById(content->getId()) < 0) return false;
    if (!content->disassociateBooking(bookings, *this, txInstances, deletion, deleteInstances, deleteEmptyBookings)) return false;
    remove(content);
    return true;
}

void ContentCollection::disassociateTxInstance(const AnyTxInstance* instance) {
    for (Content* c : m_contents) c->disassociateTxInstance(instance);
}

void ContentCollection::crossReferenceTxInstances(TxInstanceCollection& txInstances) {
    for (Content* c : m_contents) c->crossReferenceTxInstances(txInstances);
}

void ContentCollection::clearReferences() {
    for (Content* c : m_contents) c->clearReferences();
}

// Each content ignores an id it does not hold, so the call can go to all of them.
void ContentCollection::dvrNotifiesUnsuccessfulRecording(int txInstanceId, BookingCollection& bookings) {
    for (Content* c : m_contents) c->dvrNotifiesUnsuccessfulRecording(txInstanceId, bookings);
}

void ContentCollection::dvrNotifiesRecordingDeleted(int txInstanceId, BookingCollection& bookings) {
    for (Content* c : m_contents) c->dvrNotifiesRecordingDeleted(txInstanceId, bookings);
}

// The first content that accepts the instance wins. Suppose A and B both hold instance 7 and A
// comes first: B's bookings move to A, the instance's content count falls from 2 to 1, and B is
// deleted once no booking holds it.
void ContentCollection::dvrNotifiesSuccessfulRecording(AnyTxInstance& instance, BookingCollection& bookings, TxInstanceCollection& txInstances,
                                                       DeletionHelper& deletion) {
    Content* winner = nullptr;
    for (Content* c : m_contents) {
        if (c->dvrNotifiesSuccessfulRecording(instance.getId(), bookings, txInstances)) {
            winner = c;
            break;
        }
    }
    if (winner != nullptr) {
        // Every other content that holds the instance is merged into the winner.
        std::vector<Content*> merged;
        for (Content* c : m_contents) {
            if (c != winner && c->isAssociatedTxInstance(instance.getId())) merged.push_back(c);
        }
        for (Content* c : merged) {
            int index = 0;
            // The search resumes after the booking just handled, so each booking is visited once.
            for (Booking* b = bookings.searchBookingByContentId(0, c->getId(), index); b != nullptr;
                 b = bookings.searchBookingByContentId(index + 1, c->getId(), index)) {
                b->removeContent(c);
                // Taking the content out of the booking does not lower the content's own count
                // here, so both sides are updated by hand before the winner is linked.
                c->disassociateBooking();
                winner->associateBooking(*b);
            }
            c->disassociateTxInstance(&instance);
            instance.setContentRefcount(instance.getContentRefcount() - 1);
            if (c->getBookingRefcount() == 0) {
                c->deleteStorage();
                remove(c);
            }
        }
    }
    // Runs even without a winner, and so also clears contents that no booking holds.
    housekeep(bookings, txInstances, deletion);
}

// Deletes each content with a count of 0 together with its instances, but keeps bookings that
// become empty.
void ContentCollection::housekeep(BookingCollection& bookings, TxInstanceCollection& txInstances, DeletionHelper& deletion) {
    for (size_t i = 0; i < m_contents.size();) {
        Content* c = m_contents[i];
        if (c->getBookingRefcount() != 0) {
            ++i;
            continue;
        }
        c->prepareForDeletion(bookings, *this, txInstances, deletion, true, false);
        // The index stays put because the next content moves into the freed place.
        remove(c);
    }
}

// Deletes the files as well as the object, but tells no booking, so references held elsewhere must
// be dropped by the caller.
void ContentCollection::destroy(Content* content) {
    if (content == nullptr || getContentIndexById(content->getId()) < 0) return;
    content->deleteStorage();
    remove(content);
}

// The names are gathered before any file is opened, so that nothing a read does in the folder can
// disturb the iteration. Contents that cannot be read are left out, and the result is still true.
// Instances are linked later by crossReferenceTxInstances().
bool ContentCollection::read(int& highestId) {
    std::vector<UString> names;
    for (IVRADirectoryIterator it(m_bookingsFolder, UString("*.cnt")); it.isValid(); it.next()) {
        if (!it.info().isDirectory()) names.push_back(it.info().name());
    }
    for (const UString& name : names) {
        // The id 0 is a placeholder that the id record in the file replaces.
        Content* c = new Content(0, new ContentStorage(m_bookingsFolder, m_backupFolder, name.charArray()));
        if (c->read(highestId)) m_contents.push_back(c);
        else delete c;
    }
    return true;
}

bool ContentCollection::save() {
    bool ok = true;
    // The save stands before "&& ok", so one failure does not keep the later contents from being
    // saved.
    for (Content* c : m_contents) ok = c->save() && ok;
    return ok;
}
