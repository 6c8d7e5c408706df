// The content: its instances, bookings, status rules and file.
#include "booking_system/Content.h"

#include "booking_system/AnyTxInstanceComparer.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/TxInstanceCollection.h"

// Takes ownership of the storage, which the destructor deletes. A new content counts as unchanged,
// so save() writes nothing until something sets m_changed.
Content::Content(int id, ContentStorage* storage)
    : m_acquireType(SINGLE_INSTANCE), m_bookingRefcount(0), m_changed(false), m_id(id), m_status(STATUS_NONE), m_storage(storage) {}

// The transmission instances are left alone, because this class only points at them. The files
// stay too: only the storage object goes.
Content::~Content() {
    clearParentCrids();
    delete m_storage;
}

void Content::clearParentCrids() {
    for (TvaCrid* c : m_parentCrids) delete c;
    m_parentCrids.clear();
}

// The parent CRIDs are copied one by one, since each content deletes its own. The instance
// pointers are shared with the other content, and m_storage is left out, so this content goes on
// saving to its own file.
Content& Content::operator=(const Content& other) {
    if (this == &other) return *this;
    m_acquireType = other.m_acquireType;
    m_bookingRefcount = other.m_bookingRefcount;
    m_crid = other.m_crid;
    m_changed = other.m_changed;
    m_id = other.m_id;
    clearParentCrids();
    for (const TvaCrid* c : other.m_parentCrids) m_parentCrids.push_back(new TvaCrid(*c));
    m_status = other.m_status;
    m_txInstanceIds = other.m_txInstanceIds;
    m_txInstances = other.m_txInstances;
    m_scheduledStarts = other.m_scheduledStarts;
    return *this;
}

void Content::initialise(const char* crid, AcquireContentType type) {
    m_crid = TvaCrid(crid);
    m_acquireType = type;
    m_status = STATUS_NEW;
    m_changed = true;
}

// Leaves the id, the CRID, the parent CRIDs and the instances as they are; ContentStorage::decode
// clears the lists it refills itself.
void Content::resetData() {
    m_acquireType = SINGLE_INSTANCE;
    m_bookingRefcount = 0;
    m_status = STATUS_NONE;
    m_changed = true;
}

// An equal value does not set m_changed, so repeating a status causes no needless file write.
void Content::setStatus(ContentStatus status) {
    if (status == m_status) return;
    m_status = status;
    m_changed = true;
}

void Content::setBookingRefcount(int count) {
    if (count == m_bookingRefcount) return;
    m_bookingRefcount = count;
    m_changed = true;
}

// The booking decides whether it takes the content and is told whether it is already acquired. The
// count rises only when the booking accepts, so a refused call must not be matched by a
// disassociateBooking().
bool Content::associateBooking(Booking& booking) {
    bool added = booking.associateContent(this, m_status == STATUS_ACQUIRED);
    if (added) {
        ++m_bookingRefcount;
        m_changed = true;
    }
    return added;
}

// Drops one hold without looking at what remains, and never goes below zero. The caller has to act
// on a count that reaches 0.
void Content::disassociateBooking() {
    if (m_bookingRefcount > 0) --m_bookingRefcount;
    m_changed = true;
}

// Returns true only when the last hold went, for example a count of 1 falling to 0. The content is
// then stripped and its files are gone, and the caller must remove the object;
// ContentCollection::disassociateBooking does so.
bool Content::disassociateBooking(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                                  DeletionHelper& deletion, bool deleteInstances, bool deleteEmptyBookings) {
    disassociateBooking();
    if (m_bookingRefcount > 0) return false;
    prepareForDeletion(bookings, contents, txInstances, deletion, deleteInstances, deleteEmptyBookings);
    return true;
}

// Detaches the content from the bookings, optionally deletes its instances, and then deletes its
// files. The object survives with m_changed set, so the caller must drop it before a later save()
// tries to write it again.
void Content::prepareForDeletion(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                                 DeletionHelper& deletion, bool deleteInstances, bool deleteEmptyBookings) {
    bookings.disassociateContent(this, deleteEmptyBookings);
    if (deleteInstances) {
        // The ids are gathered first because deleteTxInstance is handed the content collection,
        // through which m_txInstances can shrink while a loop over it is running.
        std::vector<int> ids;
        for (const AnyTxInstance* t : m_txInstances) ids.push_back(t->getId());
        for (int id : ids) txInstances.deleteTxInstance(deletion, contents, m_crid.getCridReference().charArray(), id);
    }
    deleteStorage();
    m_acquireType = SINGLE_INSTANCE;
    m_bookingRefcount = 0;
    m_status = STATUS_NONE;
    m_changed = true;
}

// Refuses null and an id already held, so each instance added here is listed once. An acquired
// instance makes the content acquired at once; other instances leave the status to updateStatus().
bool Content::associateTxInstance(AnyTxInstance* instance) {
    if (instance == nullptr || isAssociatedTxInstance(instance->getId())) return false;
    m_txInstances.push_back(instance);
    if (instance->isAcquired()) m_status = STATUS_ACQUIRED;
    m_changed = true;
    return true;
}

bool Content::isAssociatedTxInstance(int id) const {
    for (const AnyTxInstance* t : m_txInstances) {
        if (t->getId() == id) return true;
    }
    return false;
}

// Compares pointers and never looks inside the instance.
void Content::disassociateTxInstance(const AnyTxInstance* instance) {
    for (auto it = m_txInstances.begin(); it != m_txInstances.end();) {
        if (*it == instance) {
            it = m_txInstances.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
}

// Turns the ids read from the file into pointers, so it has to run after the instances are loaded.
// An id that finds no instance is dropped. m_changed stays as it was, because the links come from
// the file itself.
void Content::crossReferenceTxInstances(TxInstanceCollection& txInstances) {
    for (int id : m_txInstanceIds) {
        TxInstance* t = txInstances.getTxInstanceById(id);
        if (t != nullptr && !isAssociatedTxInstance(id)) m_txInstances.push_back(t);
    }
    m_txInstanceIds.clear();
}

void Content::destroyTxInstances(TxInstanceCollection& txInstances) {
    ArrayOfAnyTxInstancePtr instances;
    // The swap empties the member before the first destroy(), so a call back into this content
    // finds no instances and cannot disturb the loop.
    instances.swap(m_txInstances);
    for (AnyTxInstance* t : instances) txInstances.destroy(t);
    m_changed = true;
}

// One acquired instance is enough for STATUS_ACQUIRED; otherwise holding any instance means
// STATUS_SCHEDULED. With no instances the status becomes STATUS_FAILED only if locations were
// removed, and otherwise stays, so a new content still waiting for locations remains new.
void Content::updateStatus(bool locationsRemoved) {
    if (!m_txInstances.empty()) {
        bool acquired = false;
        for (const AnyTxInstance* t : m_txInstances) acquired = acquired || t->isAcquired();
        setStatus(acquired ? STATUS_ACQUIRED : STATUS_SCHEDULED);
    } else if (locationsRemoved) {
        setStatus(STATUS_FAILED);
    }
}

bool Content::isScheduled() const {
    for (const AnyTxInstance* t : m_txInstances) {
        if (t->getStatus() == AnyTxInstance::SCHEDULED) return true;
    }
    return false;
}

AnyTxInstance* Content::getAcquiredTxInstance() const {
    for (AnyTxInstance* t : m_txInstances) {
        if (t->getStatus() == AnyTxInstance::ACQUIRED) return t;
    }
    return nullptr;
}

// Takes the latest start of all held instances, so starts of 18:00 and 20:00 give 20:00. On false
// the caller's time is untouched.
bool Content::getMostRecentAcquiredStartTime(DateTime& time) const {
    if (m_status != STATUS_ACQUIRED) return false;
    bool found = false;
    for (const AnyTxInstance* t : m_txInstances) {
        unsigned duration = 0;
        const DateTime& start = t->getBroadcastTimeReference(duration);
        if (!found || start > time) time = start;
        found = true;
    }
    return found;
}

// Passes over the list until one pass makes no swap: 3, 1, 2 becomes 1, 2, 3 in the first pass and
// the second ends it. The comparer must be a strict order; if it called equal instances less, the
// loop would never end.
void Content::sortTxInstances(const AnyTxInstanceComparer& comparer) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < m_txInstances.size(); ++i) {
            if (comparer.less(*m_txInstances[i + 1], *m_txInstances[i])) {
                std::swap(m_txInstances[i], m_txInstances[i + 1]);
                swapped = true;
            }
        }
    }
}

void Content::sortTxInstances() { sortTxInstances(EarliestTxInstanceComparer()); }

// Refuses null and a CRID already in the list, as judged by isCrid, so callers may offer the same
// parent again.
bool Content::addParentCrid(const char* text) {
    if (text == nullptr) return false;
    for (const TvaCrid* c : m_parentCrids) {
        if (c->isCrid(text)) return false;
    }
    m_parentCrids.push_back(new TvaCrid(text));
    m_changed = true;
    return true;
}

// Works in three steps: a deleted instance cancels the rest, an instance already under way ends
// the call with true, and otherwise reminders are placed in list order. The order of m_txInstances
// therefore decides which showing is chosen.
bool Content::scheduleReminders(SchedulingHelper& scheduling, const DateTime& now, const UString& name, const UString& description,
                                int priority, Booking::ShowBooking showBooking, bool showContent, const Guidance& guidance) {
    if (m_txInstances.empty()) return false;
    for (const AnyTxInstance* t : m_txInstances) {
        if (t->getStatus() != AnyTxInstance::DELETED) continue;
        // The viewer cancelled this programme: every instance goes.
        for (AnyTxInstance* other : m_txInstances) other->setStatus(AnyTxInstance::DELETED);
        return true;
    }
    for (AnyTxInstance* t : m_txInstances) {
        AnyTxInstance::TxInstanceStatus s = t->getStatus();
        if (s == AnyTxInstance::ACQUIRED || s == AnyTxInstance::RECORDING || s == AnyTxInstance::SCHEDULED) {
            // A scheduled instance whose times have moved leaves the loop, so that the code below
            // schedules again instead of reporting success.
            if (s == AnyTxInstance::SCHEDULED && t->scheduleChanged(scheduling)) break;
            return true;
        }
    }
    bool result = false;
    for (AnyTxInstance* t : m_txInstances) {
        unsigned duration = 0;
        DateTime start = t->getBroadcastTimeReference(duration);
        // Once a start is recorded, another instance with the same start is skipped. With
        // ALL_INSTANCES, starts of 18:00, 18:00 and 21:00 give reminders for the first and the
        // third if both succeed.
        if (!m_scheduledStarts.empty()) {
            bool seen = false;
            for (const auto& entry : m_scheduledStarts) seen = seen || entry.first == start;
            if (seen) continue;
        } else if (t->isEndEarlierThan(now) && m_txInstances.size() > 1) {
            continue;
        }
        if (t->scheduleReminder(scheduling, now, name, description, priority, showBooking, showContent, guidance)) {
            m_scheduledStarts.push_back(std::make_pair(start, true));
            result = true;
            if (m_acquireType == SINGLE_INSTANCE) break;
        }
    }
    // The starts serve this one call; left in place, they would make the next call skip those
    // showings.
    m_scheduledStarts.clear();
    return result;
}

// The instance must already have the status ACQUIRED, so its own status has to be updated before
// this call.
bool Content::dvrNotifiesSuccessfulRecording(int txInstanceId, BookingCollection& bookings, TxInstanceCollection& txInstances) {
    AnyTxInstance* winner = nullptr;
    for (AnyTxInstance* t : m_txInstances) {
        if (t->getId() == txInstanceId && t->getStatus() == AnyTxInstance::ACQUIRED) winner = t;
    }
    if (winner == nullptr) return false;
    ArrayOfAnyTxInstancePtr others;
    for (AnyTxInstance* t : m_txInstances) {
        if (t != winner) others.push_back(t);
    }
    m_txInstances.assign(1, winner);
    for (AnyTxInstance* t : others) {
        // Each dropped instance gives up its link to a content and is saved, so that its stored
        // state matches the shortened list.
        t->disassociateContent();
        t->save();
    }
    (void)txInstances;
    m_status = STATUS_ACQUIRED;
    m_changed = true;
    // The bookings are told last, when the list and the status already show the final state.
    bookings.dvrNotifiesSuccessfulRecording(this);
    return true;
}

void Content::dvrNotifiesUnsuccessfulRecording(int txInstanceId, BookingCollection& bookings) {
    bool held = false;
    for (auto it = m_txInstances.begin(); it != m_txInstances.end();) {
        if ((*it)->getId() == txInstanceId) {
            it = m_txInstances.erase(it);
            held = true;
        } else {
            ++it;
        }
    }
    if (!held) return;
    // Failure needs an empty list: with two scheduled instances, losing one leaves the content
    // scheduled, and losing the second makes it failed. The bookings hear of it only if one of
    // them holds the content.
    if (m_status == STATUS_SCHEDULED && m_txInstances.empty()) {
        m_status = STATUS_FAILED;
        if (m_bookingRefcount > 0) bookings.contentStatusBecameFailed(m_id);
    }
    m_changed = true;
}

void Content::dvrNotifiesRecordingDeleted(int txInstanceId, BookingCollection& bookings) {
    if (isAssociatedTxInstance(txInstanceId)) bookings.dvrNotifiesRecordingDeleted(this);
}

// An unchanged content succeeds without touching the storage, even if it has none. After a failed
// write m_changed stays set, so the next save() tries again.
bool Content::save() {
    if (!m_changed) return true;
    if (m_storage == nullptr) return false;
    bool saved = m_storage->save(*this);
    if (saved) m_changed = false;
    return saved;
}

bool Content::read(int& highestId) {
    if (m_storage == nullptr || !m_storage->read(*this)) return false;
    // Decoding sets m_changed through resetData(), so it is cleared here to keep the next save()
    // from rewriting what was just read.
    m_changed = false;
    // Only ever raises the value: with 12 so far, id 15 makes it 15 and id 9 leaves it.
    if (m_id > highestId) highestId = m_id;
    return true;
}

bool Content::deleteStorage() { return m_storage != nullptr && m_storage->deleteStorage(); }
