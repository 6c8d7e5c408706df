// The booking: its options, status rules, contents and file.
#include "booking_system/Booking.h"

#include "booking_system/BookingCollection.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "slx/guide/ServiceEvent.h"

#include <cstring>

// Keeps one booking: the contents it covers, the status that follows from them, and whether its
// file is out of date. Ids in m_contentIds must pass through crossReferenceBookings before the
// status rules can see those contents. Recording notifications and validateData then move the
// status, with a series returning to booked where a single programme becomes complete. m_changed
// ties edits to the file: save writes only while it is set. The booking owns its storage object
// but not its contents.
Booking::Booking(int id, BookingStorage* storage)
    : m_priority(1), m_changed(false), m_id(id), m_recordedCount(0), m_storage(storage), m_replaceContent(false), m_showBooking(SHOWN),
      m_showContent(true), m_maxMissedDurationSecs(DEFAULT_MAX_MISSED_SECONDS), m_status(STATUS_NONE), m_bookedByUIApp(true), m_userFlags(0),
      m_serviceId(-1) {}

Booking::~Booking() { delete m_storage; }

// m_storage is left alone: each booking deletes its own storage object, so sharing the pointer
// would delete it twice. The contents are shared pointers to the same objects, not copies of them.
Booking& Booking::operator=(const Booking& other) {
    if (this == &other) return *this;
    m_description = other.m_description;
    m_name = other.m_name;
    m_priority = other.m_priority;
    m_contentIds = other.m_contentIds;
    m_contents = other.m_contents;
    m_crid = other.m_crid;
    m_id = other.m_id;
    m_recordedCount = other.m_recordedCount;
    m_replaceContent = other.m_replaceContent;
    m_showBooking = other.m_showBooking;
    m_showContent = other.m_showContent;
    m_maxMissedDurationSecs = other.m_maxMissedDurationSecs;
    m_status = other.m_status;
    m_bookedByUIApp = other.m_bookedByUIApp;
    m_userFlags = other.m_userFlags;
    m_guidance = other.m_guidance;
    m_serviceId = other.m_serviceId;
    m_changed = true;
    return *this;
}

bool Booking::initialise(const char* crid, bool bookedByUIApp, const char* name, const char* description, const Guidance& guidance,
                         int maxMissedDurationSecs, const ServiceEvent* event, int priority, bool replaceContent, ShowBooking showBooking,
                         bool showContent, unsigned userFlags) {
    // A CRID needs at least one slash. The test comes before the first assignment, so a refused
    // call leaves the booking as it was.
    if (crid == nullptr || std::strchr(crid, '/') == nullptr) return false;
    m_crid = TvaCrid(crid);
    m_bookedByUIApp = bookedByUIApp;
    m_name = name != nullptr ? name : "";
    m_description = description != nullptr ? description : "";
    m_guidance = guidance;
    m_maxMissedDurationSecs = maxMissedDurationSecs;
    // Stored in eight bits, so only 0 to 255 survive; 256 would become 0.
    m_priority = static_cast<uint8_t>(priority);
    m_replaceContent = replaceContent;
    m_showBooking = showBooking;
    m_showContent = showContent;
    m_userFlags = userFlags;
    if (event != nullptr) {
        m_serviceId = static_cast<int>(event->sid());
        m_selectedEventLocation = event->dvbLocation();
    } else {
        m_selectedEventLocation.clear();
    }
    m_status = STATUS_BOOKED;
    m_changed = true;
    return true;
}

// Leaves the id, the CRID and the storage object in place.
void Booking::resetData() {
    m_description.clear();
    m_name.clear();
    m_contentIds.clear();
    m_contents.clear();
    m_priority = 1;
    m_maxMissedDurationSecs = DEFAULT_MAX_MISSED_SECONDS;
    m_replaceContent = false;
    m_showBooking = SHOWN;
    m_showContent = true;
    m_status = STATUS_NONE;
    m_bookedByUIApp = true;
    m_recordedCount = 0;
    m_userFlags = 0;
    m_guidance = Guidance();
    m_serviceId = -1;
    m_changed = true;
}

void Booking::crossReferenceBookings(ContentCollection& contents) {
    for (int id : m_contentIds) {
        Content* c = contents.getContentById(id);
        // Ids with no matching content are dropped.
        if (c != nullptr) m_contents.push_back(c);
    }
    // Emptied so that a second call does not add the same contents again.
    m_contentIds.clear();
}

bool Booking::associateContent(Content* content, bool recorded) {
    // Duplicates are refused by id, not by pointer, so the same content cannot be counted twice.
    if (content == nullptr || isAssociatedContent(content->getId())) return false;
    m_contents.push_back(content);
    if (recorded) {
        ++m_recordedCount;
        // With replacement on, one recording is enough to finish the booking; otherwise the status
        // is left as it is here.
        if (m_replaceContent) m_status = isSeries() ? STATUS_BOOKED : STATUS_COMPLETE;
    }
    m_changed = true;
    return true;
}

bool Booking::isAssociatedContent(int contentId) const {
    for (const Content* c : m_contents) {
        if (c != nullptr && c->getId() == contentId) return true;
    }
    return false;
}

// Matches the pointer itself, unlike isAssociatedContent, which compares ids.
bool Booking::removeContent(const Content* content) {
    for (auto it = m_contents.begin(); it != m_contents.end(); ++it) {
        if (*it == content) {
            m_contents.erase(it);
            m_changed = true;
            return true;
        }
    }
    return false;
}

void Booking::dvrNotifiesSuccessfulRecording(Content* content) {
    if (content == nullptr || !isAssociatedContent(content->getId())) return;
    ++m_recordedCount;
    m_changed = true;
    BookingStatus done = isSeries() ? STATUS_BOOKED : STATUS_COMPLETE;
    if (m_replaceContent) {
        m_status = done;
        // The second recording replaces the first: the count goes from 1 to 2, the older acquired
        // contents are released, and the count returns to 1.
        if (m_recordedCount >= 2) {
            m_recordedCount = 1;
            // Only the newest recording stays with the booking.
            for (size_t i = 0; i < m_contents.size();) {
                Content* other = m_contents[i];
                if (other != content && other != nullptr && other->getStatus() == Content::STATUS_ACQUIRED) {
                    // The index stays put after an erase because the next content has moved into
                    // this place. The entry leaves the list before the content is told.
                    m_contents.erase(m_contents.begin() + static_cast<long>(i));
                    other->disassociateBooking();
                } else {
                    ++i;
                }
            }
        }
    } else if (m_recordedCount >= static_cast<int>(m_contents.size())) {
        m_status = done;
    }
}

void Booking::dvrNotifiesRecordingDeleted(Content* content) {
    // Once removed, further deletions change nothing and do not cause another save.
    if (content == nullptr || !isAssociatedContent(content->getId()) || m_status == STATUS_REMOVED) return;
    m_status = STATUS_REMOVED;
    m_changed = true;
}

void Booking::setStatus(BookingStatus status) {
    // Converted before the comparison below, so completing a series that is already booked does
    // not mark it changed.
    if (status == STATUS_COMPLETE && isSeries()) status = STATUS_BOOKED;
    if (status == m_status) return;
    m_status = status;
    m_changed = true;
}

void Booking::updateStatus() {
    if (m_contents.empty()) return;
    for (const Content* c : m_contents) {
        // One content that has not failed, or a null entry, is enough to keep the present status.
        if (c == nullptr || c->getStatus() != Content::STATUS_FAILED) return;
    }
    setStatus(STATUS_FAILED);
}

void Booking::validateData() {
    BookingStatus status = m_status;
    if (m_contents.empty()) {
        // With no contents, states such as located, scheduled or complete have nothing to rest on
        // and fall back to booked.
        if (status != STATUS_BOOKED && status != STATUS_REMOVED && status != STATUS_FAILED) status = STATUS_BOOKED;
    } else {
        int count = 0, failed = 0, acquired = 0;
        bool lastScheduled = false;
        for (const Content* c : m_contents) {
            if (c == nullptr) continue;
            ++count;
            if (c->getStatus() == Content::STATUS_FAILED) ++failed;
            if (c->getStatus() == Content::STATUS_ACQUIRED) ++acquired;
            // Overwritten on each pass, so the last non-null content decides between scheduled and
            // located.
            lastScheduled = c->isScheduled();
        }
        // The count test matters when the list holds only null entries: 0 failed of 0 would
        // otherwise read as all failed. With two contents, one failed and one acquired, neither
        // "all" rule applies and the third branch decides.
        if (count > 0 && failed == count) {
            status = STATUS_FAILED;
        } else if (count > 0 && acquired == count) {
            status = isSeries() ? STATUS_BOOKED : STATUS_COMPLETE;
        } else if (status != STATUS_REMOVED && status != STATUS_FAILED) {
            status = lastScheduled ? STATUS_SCHEDULED : STATUS_LOCATED;
        }
    }
    if (status != m_status) {
        m_status = status;
        m_changed = true;
    }
}

void Booking::setReplaceContent(bool replace) {
    if (replace == m_replaceContent) return;
    m_replaceContent = replace;
    m_changed = true;
}

bool Booking::save() {
    // An unchanged booking reports success without touching the file, even when it has no storage.
    if (!m_changed) return true;
    if (m_storage == nullptr) return false;
    bool saved = m_storage->save(*this);
    // On failure the flag stays set, so the next save tries again.
    if (saved) m_changed = false;
    return saved;
}

bool Booking::read(int& highestId) {
    if (m_storage == nullptr) return false;
    if (!m_storage->read(*this)) return false;
    // The data now matches the file, so there is nothing to write back.
    m_changed = false;
    // Lets the caller find the highest id in use: reading ids 3, 7 and 5 from a start of 0 leaves
    // 7.
    if (m_id > highestId) highestId = m_id;
    return true;
}

bool Booking::deleteStorage() { return m_storage != nullptr && m_storage->deleteStorage(); }

bool Booking::deleteBooking(BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                            DeletionHelper& deletion) {
    for (size_t i = 0; i < m_contents.size();) {
        size_t before = m_contents.size();
        Content* content = m_contents[i];
        // This call can change m_contents through the bookings passed to it, hence the size and
        // pointer checks below instead of a plain loop.
        contents.disassociateBooking(bookings, txInstances, deletion, content, true, false);
        setStatus(STATUS_REMOVED);
        // The content may have left the list (its removal from the bookings): look at the same
        // place again.
        if (m_contents.size() == before && i < m_contents.size() && m_contents[i] == content) ++i;
    }
    // If the file cannot be deleted, or there is no storage, the data is not reset.
    if (!deleteStorage()) return false;
    resetData();
    return true;
}

bool Booking::scheduleReminders(SchedulingHelper& scheduling, DateTime& now) {
    bool result = false;
    for (Content* c : m_contents) {
        if (c == nullptr) continue;
        // The booking's own name, priority and display options go to each content, so its
        // reminders carry the booking's settings.
        result = c->scheduleReminders(scheduling, now, m_name, m_description, m_priority, m_showBooking, m_showContent, m_guidance);
    }
    return result;
}
