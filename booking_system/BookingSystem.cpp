/*
 * Keeps bookings, the contents their CRIDs resolve to and the transmissions of those contents in
 * step with location data, reminders and recordings. Each timer tick does one slice: a resolution
 * pass, reminders for waiting transmissions, or removal of outdated ones. Where both mutexes are
 * held, the timer mutex is taken before the data mutex. Requests from outside raise m_interrupt
 * before locking the data, so a running resolution pass stops at its next booking. Reminder and
 * deletion requests are gathered in helpers under the data mutex and carried out once it is
 * released.
 */
#include "booking_system/BookingSystem.h"

#include "booking_system/AnyBookingSystemDvr.h"
#include "booking_system/AnyBookingSystemUIApp.h"
#include "booking_system/AnyTxInstanceComparer.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/DeletionHelper.h"
#include "booking_system/SchedulingHelper.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstance.h"
#include "booking_system/TxInstanceCollection.h"
#include "ivra/IVRADirectoryIterator.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/ServiceEvent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Guards s_lastIdentifier, the last id given out; bookings, contents and transmissions share one
// highest id when they are read.
std::mutex s_identifierMutex;
int s_lastIdentifier = 0;
// The system constructed last, or null. It is atomic so that the static entries can read it
// without a mutex.
std::atomic<BookingSystem*> s_resident{nullptr};

// Only the text from the last dot counts, and it must match exactly: "5.buk" is a stored file,
// while "5.buk.tmp" ends in ".tmp" and is not, nor is a name without a dot.
bool hasStoredExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return false;
    return std::strcmp(dot, ".buk") == 0 || std::strcmp(dot, ".cnt") == 0 || std::strcmp(dot, ".txi") == 0 || std::strcmp(dot, ".stxi") == 0;
}

// The texts of a blank-separated list.
std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::string current;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == ' ') {
            // A run of blanks gives no empty word: "a  b " yields "a" and "b". Null or empty text
            // gives an empty list.
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

}  // namespace

// Nothing is read here. The operations that test m_initialised return without effect until
// initialise has loaded the data.
BookingSystem::BookingSystem(AnyBookingSystemDvr& dvr, BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& txInstances,
                             AnyLocationDataSource& source, const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder)
    : m_dvr(dvr),
      m_bookings(bookings),
      m_contents(contents),
      m_txInstances(txInstances),
      m_source(source),
      m_bookingsFolder(bookingsFolder),
      m_backupFolder(backupFolder),
      m_ui(nullptr),
      m_initialised(false),
      m_resolutionScheduled(false),
      m_interrupt(false),
      m_tickCounter(0),
      m_toggle(false),
      m_redundancyIndex(0),
      m_timerBookingIndex(0),
      m_timerContentIndex(0),
      m_resolutionBookingIndex(0) {
    s_resident.store(this);
}

BookingSystem::~BookingSystem() {
    BookingSystem* self = this;
    // Clears the link only while it still names this object, so destroying an older system leaves
    // a newer one registered.
    s_resident.compare_exchange_strong(self, nullptr);
}

int BookingSystem::getNextBookingSystemId() {
    std::lock_guard<std::mutex> lock(s_identifierMutex);
    // The addition is done unsigned, where wrapping is defined. The value 0 is skipped because a
    // booking with id 0 cannot be saved: after 41 comes 42, and after -1 comes 1.
    s_lastIdentifier = s_lastIdentifier == -1 ? 1 : static_cast<int>(static_cast<unsigned>(s_lastIdentifier) + 1u);
    if (s_lastIdentifier == 0) s_lastIdentifier = 1;
    return s_lastIdentifier;
}

void BookingSystem::setNextBookingSystemId(int highest) {
    std::lock_guard<std::mutex> lock(s_identifierMutex);
    // Stores the last id in use, not the next one: with a highest id of 41 the next caller gets
    // 42.
    s_lastIdentifier = highest;
}

BookingSystem* BookingSystem::residentProgramLink() { return s_resident.load(); }

void BookingSystem::remoteKeysBlocked() {
    // Only raises the flag, without a lock, so the caller does not wait; a resolution pass in
    // progress sees it before its next booking.
    if (BookingSystem* bs = s_resident.load()) bs->m_interrupt.store(true);
}

// ---- Start-up ----

bool BookingSystem::initialise(AnyBookingSystemUIApp* ui) {
    m_ui = ui;
    // Both mutexes must be ready before m_initialised is set, because releaseUI and the other
    // entries lock them as soon as they see that flag.
    if (!m_dataMutex.initialise() || !m_timerMutex.initialise()) return false;
    bool read = false;
    {
        ZidadMutexLock data(m_dataMutex);
        StorageHelper::copyMissingFiles(m_bookingsFolder, m_backupFolder);
        read = readData();
        // Reference counts are rebuilt and leftovers removed before the data is written back, and
        // all of this comes before m_initialised lets other callers in.
        validateData();
        saveAll();
        m_initialised.store(true);
    }
    // Called after the data mutex is released, because it takes the timer mutex first and the data
    // mutex second.
    scheduleStoredBookings();
    return read;
}

// Takes the application pointer and counts the use in one step under m_uiUseMutex. releaseUI
// clears the pointer under the same mutex, so a use either sees null or is counted before the
// release starts to wait.
BookingSystem::UIUse::UIUse(BookingSystem& system) : m_system(system), m_ui(nullptr) {
    std::lock_guard<std::mutex> lock(system.m_uiUseMutex);
    m_ui = system.m_ui.load();
    if (m_ui != nullptr) ++system.m_uiUses;
}

BookingSystem::UIUse::~UIUse() {
    // A use that found no application was not counted, so there is nothing to give back.
    if (m_ui == nullptr) return;
    std::lock_guard<std::mutex> lock(m_system.m_uiUseMutex);
    if (--m_system.m_uiUses == 0) m_system.m_uiUsesEnded.notify_all();
}

// Detaches the application if it is still the current one, and returns only when the last counted
// use has ended. The caller may then destroy it.
void BookingSystem::releaseUI(AnyBookingSystemUIApp* ui) {
    AnyBookingSystemUIApp* expected = ui;
    bool released;
    // Before initialise has finished, the timer and data mutexes may not be usable yet, so only
    // the use mutex is taken.
    if (!m_initialised.load()) {
        std::lock_guard<std::mutex> lock(m_uiUseMutex);
        released = m_ui.compare_exchange_strong(expected, nullptr);
    } else {
        // Holding both mutexes keeps the pointer steady for code that reads m_ui directly under
        // the data mutex, such as doLocationResolution.
        ZidadMutexLock timer(m_timerMutex);
        ZidadMutexLock data(m_dataMutex);
        std::lock_guard<std::mutex> lock(m_uiUseMutex);
        released = m_ui.compare_exchange_strong(expected, nullptr);
    }
    // Another application, or none, was registered; it stays in place and there is nothing to wait
    // for.
    if (!released) return;
    // A pass that took the application before may still be calling it, outside the mutexes.
    std::unique_lock<std::mutex> lock(m_uiUseMutex);
    // The predicate is tested before sleeping, so a count of 0 returns at once. A thread that
    // holds a UIUse itself must not call this, since it would wait for its own use to end.
    m_uiUsesEnded.wait(lock, [this] { return m_uiUses == 0; });
}

// A broadcast whose reminder the UI no longer knows (the receiver was killed before its reminders
// were saved) waits for scheduling again. Left to the timer slices it waited two ticks, two
// minutes after start-up, and an episode due in that time was recorded late or not at all.
void BookingSystem::scheduleStoredBookings() {
    UIUse ui(*this);
    // Reminders are made by the UI application, so without one there is nothing to do here.
    if (ui.get() == nullptr) return;
    SchedulingHelper scheduling(ui.get());
    {
        ZidadMutexLock timer(m_timerMutex);
        ZidadMutexLock data(m_dataMutex);
        DateTime now = ui.get()->getCurrentDateTime();
        for (int b = 0; b < m_bookings.getNumberOfBookings(); ++b) {
            Booking* booking = m_bookings.getBookingByIndex(b);
            for (Content* content : booking->getContentPtrArrayReference()) scheduleRemindersOf(*booking, *content, now, scheduling);
        }
    }
    // The UI application's calls are made outside the mutexes (it may wait for its own thread).
    scheduleCollected(scheduling, true);
}

// Reads the three collections with one running highest id, so that new ids start above those of
// all three kinds.
bool BookingSystem::readData() {
    int highest = 0;
    if (!m_bookings.read(highest) || !m_contents.read(highest) || !m_txInstances.read(highest)) return false;
    setNextBookingSystemId(highest);
    // Links are made only after everything is in memory, since each side refers to the other by
    // id: first contents to transmissions, then bookings to contents.
    m_contents.crossReferenceTxInstances(m_txInstances);
    m_bookings.crossReferenceBookings(m_contents);
    return true;
}

void BookingSystem::deleteAnySpuriousFiles() {
    for (const IVRAFilePath* folder : {&m_bookingsFolder, &m_backupFolder}) {
        // The names are collected first, so the folder is not changed while the iterator walks it.
        // Subfolders are left alone.
        std::vector<UString> names;
        for (IVRADirectoryIterator it(*folder, UString("*")); it.isValid(); it.next()) {
            if (!it.info().isDirectory() && !hasStoredExtension(it.info().name().charArray())) names.push_back(it.info().name());
        }
        for (const UString& name : names) StorageHelper::deleteFile(IVRAFilePath(*folder, name.charArray()));
    }
}

// Rebuilds the counts by looking at who really holds what, rather than relying on stored numbers.
// Transmissions are handled first, then contents, then the bookings.
void BookingSystem::validateData() {
    deleteAnySpuriousFiles();
    for (int i = 0; i < m_txInstances.getNumberOfInstances(); ++i) {
        TxInstance* t = m_txInstances.getTxInstanceByIndex(i);
        int holders = 0;
        for (int c = 0; c < m_contents.getNumberOfContent(); ++c) {
            if (m_contents.getContentByIndex(c)->isAssociatedTxInstance(t->getId())) ++holders;
        }
        // If two contents list this transmission the count becomes 2; with none it becomes 0, and
        // deleteRedundantTxInstances will later take it.
        t->setContentRefcount(holders);
        t->validateData(m_ui, &m_dvr);
    }
    for (int c = 0; c < m_contents.getNumberOfContent(); ++c) {
        Content* content = m_contents.getContentByIndex(c);
        int holders = 0;
        for (int b = 0; b < m_bookings.getNumberOfBookings(); ++b) {
            if (m_bookings.getBookingByIndex(b)->isAssociatedContent(content->getId())) ++holders;
        }
        // Counted in the same way, one for each booking that lists the content.
        content->setBookingRefcount(holders);
    }
    for (int b = 0; b < m_bookings.getNumberOfBookings(); ++b) m_bookings.getBookingByIndex(b)->validateData();
}

void BookingSystem::saveAll() {
    m_bookings.save();
    m_contents.save();
    m_txInstances.save();
}

// ---- The tick ----

void BookingSystem::onBookingSystemTimer() {
    if (!m_initialised.load()) return;
    // Keeps the application in use for the whole tick, including the calls made after the timer
    // mutex is released. Without it releaseUI could return while those calls still run.
    UIUse ui(*this);
    SchedulingHelper scheduling(ui.get());
    DeletionHelper deletion;
    {
        ZidadMutexLock timer(m_timerMutex);
        // The counter must pass FULL_PASS_TICKS, so a full pass is asked for on tick
        // FULL_PASS_TICKS + 1 after a reset, even if nothing else has asked for one.
        if (++m_tickCounter > FULL_PASS_TICKS) {
            m_resolutionScheduled.store(true);
            m_tickCounter = 0;
        }
        m_source.performHouseKeeping(this);
        // The flag is cleared before the pass starts, so a pass that is stopped can set it again
        // to be continued on the next tick.
        if (m_resolutionScheduled.exchange(false)) {
            doLocationResolution(true, scheduling);
        } else if (ui.get() != nullptr) {
            DateTime now = ui.get()->getCurrentDateTime();
            // Ticks without resolution alternate between the two slices. A resolution tick leaves
            // m_toggle alone, so the slice that was due comes at the next free tick.
            if (m_toggle) {
                createTimersForTxInstancesAwaitingScheduling(now, scheduling);
                m_toggle = false;
            } else {
                deleteRedundantTxInstances(now, deletion);
                m_toggle = true;
            }
        }
    }
    // The UI application may wait for the UI thread, which may be waiting in makeBooking for the
    // timer mutex: its calls are made once the tick has let go, in their posted form (the tick
    // runs on the booking side's thread, not the UI's).
    scheduleCollected(scheduling, false);
    if (deletion.getNumberToDelete() > 0) deletion.doDeletion(ui.get(), false);
}

// Carries out the gathered reminder requests and records their outcome. It must be called without
// the data mutex, because the application may wait for its own thread and this function takes that
// mutex afterwards.
void BookingSystem::scheduleCollected(SchedulingHelper& scheduling, bool now) {
    if (scheduling.getNumberToSchedule() == 0) return;
    scheduling.doScheduling(now);
    // Asks a running resolution pass to let go of the data mutex, which is needed next.
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    // The results are matched against the collection as it is now, after the mutex was free for a
    // while, and are then saved.
    scheduling.notifyResults(m_txInstances);
    saveAll();
}

bool BookingSystem::doUpdateLocationDataSource() {
    // Without newly loaded location data no resolution is run, and the result is false.
    if (!m_initialised.load() || !m_source.repopulateData()) return false;
    UIUse ui(*this);
    SchedulingHelper scheduling(ui.get());
    bool result;
    {
        ZidadMutexLock timer(m_timerMutex);
        result = doLocationResolution(true, scheduling);
    }
    scheduleCollected(scheduling, false);
    return result;
}

// ---- Resolution ----

bool BookingSystem::doLocationResolution(bool, SchedulingHelper& scheduling) {
    // When the source refuses the phase there is nothing to end, so endResolutionPhase is called
    // only on the path below.
    if (!m_source.startResolutionPhase()) return false;
    {
        ZidadMutexLock data(m_dataMutex);
        // m_ui can be read directly here: once the system is initialised, releaseUI clears it only
        // while holding the data mutex.
        DateTime now = m_ui != nullptr ? m_ui.load()->getCurrentDateTime() : DateTime();
        // Requests raised before this point are dropped, since the pass has only now obtained the
        // data; those raised from here on stop it.
        m_interrupt.store(false);
        int count = m_bookings.getNumberOfBookings();
        // Continues where a stopped pass left off, or starts again at 0 if bookings have gone in
        // the meantime and the position no longer exists.
        int i = m_resolutionBookingIndex < count ? m_resolutionBookingIndex : 0;
        bool stopped = false;
        for (; i < count; ++i) {
            // Tested before each booking, so a booking once begun is resolved in full and callers
            // wait for at most one booking.
            if (m_interrupt.load() || m_source.abortResolutionPhase()) {
                stopped = true;
                break;
            }
            Booking* booking = m_bookings.getBookingByIndex(i);
            if (booking != nullptr && booking->getStatus() != Booking::STATUS_COMPLETE) resolveBooking(*booking, scheduling, now);
        }
        if (stopped) {
            // Booking i has not been resolved yet. Stopped at 4 of 10, the pass leaves 4 here and
            // asks for another, which begins with booking 4.
            m_resolutionBookingIndex = i;
            m_resolutionScheduled.store(true);
        } else {
            m_resolutionBookingIndex = 0;
        }
        // Saved after a stopped pass as well, because the bookings before the stop may have
        // changed.
        saveAll();
    }
    m_interrupt.store(false);
    m_source.endResolutionPhase();
    return true;
}

// Resolves the CRID of one booking to contents, attaches them, moves the status on and gathers
// reminder requests. The caller holds the data mutex and has an open resolution phase.
bool BookingSystem::resolveBooking(Booking& booking, SchedulingHelper& scheduling, DateTime now) {
    std::string crid(booking.getCridReference().charArray(), booking.getCridReference().byteLength());
    AnyLocationDataSource::ResolutionType type = AnyLocationDataSource::RESOLUTION_UNKNOWN;
    LocationStatus status = -1;
    bool final = false;
    LocationAcquire acquire = 0;
    ArrayOfUString* list = nullptr;
    // Only status 0 with a known type and a list is usable; otherwise the booking stays unchanged
    // and a later pass asks again.
    if (!m_source.resolveCrid(crid.c_str(), type, status, final, acquire, &list) || status != 0 ||
        type == AnyLocationDataSource::RESOLUTION_UNKNOWN || list == nullptr)
        return false;
    std::vector<UString> parents;
    std::vector<Content*> found;
    int acquiredCount = 0;
    // A programme CRID leads to its locations directly, a group CRID to children that are followed
    // down. Both fill found and acquiredCount.
    bool ok = type == AnyLocationDataSource::RESOLUTION_PROGRAMME
                  ? programmeCridFound(crid.c_str(), booking, acquire, final, *list, parents, found, acquiredCount, now)
                  : resolveGroupCrid(booking, crid.c_str(), *list, parents, found, acquiredCount, final, now);
    if (!ok) return false;
    // Only matters when more than one recording exists already; with a single one there is nothing
    // to choose between.
    if (acquiredCount > 1 && booking.isReplaceContent() && booking.getStatus() != Booking::STATUS_COMPLETE) {
        // Replacing content: keep the most recent recording.
        Content* latest = nullptr;
        DateTime latestStart;
        for (Content* c : found) {
            DateTime start;
            // Recordings whose start time cannot be told are left out of the comparison; on equal
            // starts the one found first stays.
            if (c->getMostRecentAcquiredStartTime(start) && (latest == nullptr || start > latestStart)) {
                latest = c;
                latestStart = start;
            }
        }
        // The newest is attached before the others. If the booking is complete by then, the loop
        // below passes over the other acquired contents.
        if (latest != nullptr) latest->associateBooking(booking);
    }
    bool acquiredAssociated = false;
    for (Content* c : found) {
        bool acquired = c->getStatus() == Content::STATUS_ACQUIRED;
        // A complete booking that replaces its content takes no further recordings, but contents
        // not yet acquired can still be attached.
        if (acquired && booking.isReplaceContent() && booking.getStatus() == Booking::STATUS_COMPLETE) continue;
        if (c->associateBooking(booking) && acquired) acquiredAssociated = true;
    }
    // A result that is not final may still grow, so the status is moved on only for a final one.
    if (final) {
        if (booking.getStatus() == Booking::STATUS_BOOKED) booking.setStatus(Booking::STATUS_LOCATED);
        // A booking whose only content is already recorded goes from BOOKED through LOCATED to
        // COMPLETE in this one call. With three contents it stays LOCATED, even if one of them is
        // recorded.
        if (acquiredAssociated && booking.getNumberOfAssociatedContent() == 1) booking.setStatus(Booking::STATUS_COMPLETE);
    }
    booking.scheduleReminders(scheduling, now);
    return true;
}

bool BookingSystem::resolveGroupCrid(Booking& booking, const char* crid, ArrayOfUString& children, std::vector<UString>& parents,
                                     std::vector<Content*>& found, int& acquiredCount, bool, const DateTime& now) {
    // Limits the depth of nesting, which also ends the descent when a group contains itself,
    // directly or through others.
    if (parents.size() >= static_cast<size_t>(MAXIMUM_GROUP_DEPTH)) return false;
    // parents is the path from the booked CRID down to this group. For a series S holding group G
    // holding programme P it is S, G when P is handled, and both are noted on P's content.
    parents.push_back(UString(crid));
    for (unsigned i = 0; i < children.size(); ++i) {
        std::string child(children[i].charArray(), children[i].byteLength());
        AnyLocationDataSource::ResolutionType type = AnyLocationDataSource::RESOLUTION_UNKNOWN;
        LocationStatus status = -1;
        bool final = false;
        LocationAcquire acquire = 0;
        ArrayOfUString* list = nullptr;
        // A child that cannot be resolved now is passed over, so it does not hold back its
        // brothers.
        if (!m_source.resolveCrid(child.c_str(), type, status, final, acquire, &list) || status != 0 || list == nullptr) continue;
        if (type == AnyLocationDataSource::RESOLUTION_PROGRAMME) {
            programmeCridFound(child.c_str(), booking, acquire, final, *list, parents, found, acquiredCount, now);
        } else if (type == AnyLocationDataSource::RESOLUTION_GROUP) {
            // The result is not used: a branch that is too deep is left out and the rest of the
            // group still counts.
            resolveGroupCrid(booking, child.c_str(), *list, parents, found, acquiredCount, final, now);
        }
    }
    // Must undo the push above, otherwise the next brother group would be recorded as a child of
    // this one.
    parents.pop_back();
    return true;
}

bool BookingSystem::programmeCridFound(const char* crid, Booking& booking, LocationAcquire acquire, bool final,
                                       const ArrayOfUString& locations, const std::vector<UString>& parents, std::vector<Content*>& found,
                                       int& acquiredCount, const DateTime& now) {
    // A content is shared by CRID, so a programme reached through several bookings has one
    // content. Only one that existed before can already be acquired.
    Content* content = m_contents.getContentByCrid(crid);
    if (content != nullptr) {
        if (content->getStatus() == Content::STATUS_ACQUIRED) ++acquiredCount;
    } else {
        // An acquire value of 1 asks for one showing; other values ask for all of them.
        content = m_contents.createContent(crid, acquire == 1 ? Content::SINGLE_INSTANCE : Content::ALL_INSTANCES, &booking);
        if (content == nullptr) return false;
    }
    found.push_back(content);
    for (const UString& parent : parents) content->addParentCrid(parent.charArray());
    if (final && content->getStatus() == Content::STATUS_NEW) content->setStatus(Content::STATUS_SCHEDULED);

    // The locators of every location; an instance group "#imi,locator,locator..." gives each part.
    std::vector<std::unique_ptr<CarouselDvbLocator>> parsed;
    for (const UString& location : locations) {
        std::string text(location.charArray(), location.byteLength());
        std::vector<std::string> parts;
        // A grouped location such as "#x,A,B" gives the parts A and B; the text before the first
        // comma is dropped, and "#x" alone gives no part. Other locations are a single part.
        if (!text.empty() && text[0] == '#') {
            size_t comma = text.find(',');
            while (comma != std::string::npos) {
                size_t next = text.find(',', comma + 1);
                parts.push_back(text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
                comma = next;
            }
        } else {
            parts.push_back(text);
        }
        for (const std::string& part : parts) {
            std::unique_ptr<CarouselDvbLocator> locator(new CarouselDvbLocator());
            // A text that is not a valid locator is left out, so it cannot confirm a waiting
            // transmission below.
            if (locator->initialise(part.c_str())) parsed.push_back(std::move(locator));
        }
    }
    // Waiting transmissions no longer broadcast leave the content.
    bool removed = false;
    // Works on a copy of the list, because disassociateTxInstance changes the one being walked.
    std::vector<AnyTxInstance*> instances(content->getTxInstancePtrReference().begin(), content->getTxInstancePtrReference().end());
    for (AnyTxInstance* t : instances) {
        // Only waiting transmissions are dropped; those already scheduled, recording or recorded
        // stay even if the new locations omit them.
        if (t->getStatus() != AnyTxInstance::AWAITING) continue;
        bool listed = false;
        for (const std::unique_ptr<CarouselDvbLocator>& l : parsed) listed = listed || t->isAtLocation(*l);
        if (listed) continue;
        // The link is undone on both sides. The transmission itself stays in its collection, where
        // deleteRedundantTxInstances removes it once its content count is 0.
        content->disassociateTxInstance(t);
        t->disassociateContent();
        removed = true;
    }
    for (const UString& location : locations) m_txInstances.createTxInstance(location, now, nullptr, nullptr, content);
    // The order must be settled after old transmissions have left and new ones have come, and
    // before reminders are gathered from the content.
    sortContentInstances(*content, booking);
    content->updateStatus(removed);
    if (content->getStatus() == Content::STATUS_FAILED) booking.updateStatus();
    return true;
}

// Chooses one order: a booking tied to a service goes by that service, else a description starting
// with "In HD:" selects the HD comparer, else the earliest showing comes first.
void BookingSystem::sortContentInstances(Content& content, const Booking& booking) {
    const UString& description = booking.getBookingDescriptionReference();
    if (booking.getSid() != -1) {
        // The length is tested first, so a shorter description is not compared.
        content.sortTxInstances(BestTxInstanceComparer(UString::fromInt(booking.getSid())));
    } else if (description.byteLength() >= 6 && std::strncmp(description.charArray(), "In HD:", 6) == 0) {
        content.sortTxInstances(HDTxInstanceComparer(m_ui));
    } else {
        content.sortTxInstances(EarliestTxInstanceComparer());
    }
}

// ---- Making a booking ----

bool BookingSystem::makeBooking(const char* crid, const char* name, const char* description, const Guidance& guidance, int priority,
                                bool replaceContent, int showBooking, bool showContent, int maxMissedDurationSecs, const char* locations,
                                BookingResult& result, unsigned userFlags, const ServiceEvent* event) {
    // Set before the first return, so the caller finds a defined result on each path.
    result = BOOKING_NOT_BOOKED;
    if (!m_initialised.load()) return false;
    UIUse ui(*this);
    // Held until the end of the call, so no tick does its slice while the booking is made. The
    // data mutex, by contrast, is let go between the steps.
    ZidadMutexLock timer(m_timerMutex);
    DateTime now = ui.get() != nullptr ? ui.get()->getCurrentDateTime() : DateTime();
    SchedulingHelper scheduling(ui.get());
    bool created = false, resolveNow = false, saveAsked = false;
    int bookingId = -1;
    // Raised before the lock is requested; a resolution pass holding the data mutex then stops
    // after its current booking.
    m_interrupt.store(true);
    m_dataMutex.lock();
    std::vector<std::string> locators = words(locations);
    // Tried first: if the viewer books again a showing deleted earlier, its transmission is
    // revived and no new booking object is created, yet the call reports it as booked.
    if (reinstateDeletedTxInstance(crid, name, description, priority, showBooking, showContent, scheduling, now,
                                   locators.empty() ? "" : locators[0].c_str())) {
        result = BOOKING_BOOKED;
        created = true;
    } else {
        // Null here means, among other things, that the CRID is already booked; result then stays
        // BOOKING_NOT_BOOKED.
        Booking* booking = m_bookings.createBooking(crid, true, name, description, guidance, priority, replaceContent,
                                                    static_cast<Booking::ShowBooking>(showBooking), showContent, maxMissedDurationSecs, userFlags,
                                                    event);
        if (booking != nullptr) {
            result = BOOKING_BOOKED;
            created = true;
            // The next tick runs a pass even if the booking can be placed or resolved at once
            // below.
            m_resolutionScheduled.store(true);
            bookingId = booking->getId();
            // With locators the caller already knows the showings, so the content and its
            // transmissions are made directly without asking the location source.
            if (!locators.empty()) {
                Content* content = m_contents.getContentByCrid(crid);
                if (content != nullptr) {
                    content->associateBooking(*booking);
                } else {
                    content = m_contents.createContent(crid, Content::SINGLE_INSTANCE, booking);
                }
                // The loop ends at the first locator that cannot be turned into a transmission;
                // the booking is kept only if all of them could.
                bool made = content != nullptr;
                for (size_t i = 0; made && i < locators.size(); ++i) {
                    made = m_txInstances.createTxInstance(UString(locators[i].c_str()), now, name, description, content) ==
                           TxInstanceCollection::DONE;
                }
                if (!made) {
                    DeletionHelper discarded;
                    // Takes back the half-made booking together with its files. The helper's
                    // requests are dropped, since no reminder has been made for the new booking
                    // yet.
                    m_bookings.deleteBooking(m_contents, m_txInstances, discarded, crid);
                    result = BOOKING_NOT_BOOKED;
                    created = false;
                } else {
                    // Creation can succeed and still leave no transmission on the content; such a
                    // booking is kept but marked as failed.
                    if (content->getNumberOfTxInstances() > 0) {
                        sortContentInstances(*content, *booking);
                        content->setStatus(Content::STATUS_SCHEDULED);
                        booking->setStatus(Booking::STATUS_LOCATED);
                        booking->scheduleReminders(scheduling, now);
                    } else {
                        content->setStatus(Content::STATUS_FAILED);
                        booking->setStatus(Booking::STATUS_FAILED);
                    }
                    booking->save();
                }
            } else if (priority == 1) {
                // Only marked here, because the resolution phase is opened after the data mutex is
                // released. Lower priorities wait for the next tick.
                resolveNow = true;
            }
        }
    }
    m_dataMutex.unlock();
    // If the phase cannot be started the booking still stands, and the pass asked for above
    // resolves it later.
    if (resolveNow && m_source.startResolutionPhase()) {
        {
            ZidadMutexLock data(m_dataMutex);
            // Looked up again by id, because the data mutex was free in between and the old
            // pointer may no longer be valid.
            if (Booking* booking = m_bookings.getBookingById(bookingId)) {
                DateTime fresh = ui.get() != nullptr ? ui.get()->getCurrentDateTime() : now;
                resolveBooking(*booking, scheduling, fresh);
                booking->save();
            }
        }
        m_source.endResolutionPhase();
        saveAsked = true;
    }
    if (scheduling.getNumberToSchedule() > 0) {
        // The application is called without the data mutex but in its direct form, so the
        // reminders exist before this function returns.
        scheduling.doScheduling(true);
        m_interrupt.store(true);
        ZidadMutexLock data(m_dataMutex);
        // The new reminder state reaches the transmissions here; without this step they would
        // still count as waiting and be offered for scheduling again.
        scheduling.notifyResults(m_txInstances);
        saveAll();
    }
    m_interrupt.store(true);
    // A resolution may have changed contents and transmissions even if it gathered no reminder, so
    // the data is saved in that case too.
    if (saveAsked) {
        ZidadMutexLock data(m_dataMutex);
        saveAll();
    }
    return created;
}

// Revives deleted transmissions of the CRID that fit the locator, and tells whether reminders are
// now to be scheduled. The caller holds the data mutex and carries out the scheduling.
bool BookingSystem::reinstateDeletedTxInstance(const char* crid, const char* name, const char* description, int priority, int showBooking,
                                               bool showContent, SchedulingHelper& scheduling, const DateTime& now, const char* locatorText) {
    Content* content = m_contents.getContentByCrid(crid);
    if (content == nullptr || content->getNumberOfTxInstances() == 0) return false;
    TvaDvbLocator locator;
    if (!locator.initialise(locatorText)) return false;
    int eventId = locator.eventId(), serviceId = locator.serviceId(), onid = locator.originalNetworkId();
    // A copy is walked, so changes to the content's list during the loop do not matter.
    std::vector<AnyTxInstance*> instances(content->getTxInstancePtrReference().begin(), content->getTxInstancePtrReference().end());
    for (AnyTxInstance* instance : instances) {
        TxInstance* t = static_cast<TxInstance*>(instance);
        if (t->getStatus() != AnyTxInstance::DELETED) continue;
        int tOnid = -1, tTsid = -1, tSid = -1;
        t->getDvbServiceTriple(tOnid, tTsid, tSid);
        // Event id 0 and the values -1 act as wildcards: a locator without an event id accepts any
        // deleted showing on the matching service.
        if (eventId != 0 && t->getEitEventId() != eventId) continue;
        if (serviceId != -1 && tSid != serviceId) continue;
        if (onid != -1 && tOnid != onid) continue;
        t->setStatus(AnyTxInstance::AWAITING);
        t->scheduleReminder(scheduling, now, UString(name != nullptr ? name : ""), UString(description != nullptr ? description : ""), priority,
                            static_cast<Booking::ShowBooking>(showBooking), showContent, Guidance());
        // The first match replaces the wildcards with its own ids. Having revived event 10 on
        // service 5, the loop passes over a deleted event 11 and takes only further entries for
        // the same showing.
        eventId = t->getEitEventId();
        serviceId = tSid;
        onid = tOnid;
    }
    return scheduling.getNumberToSchedule() > 0;
}

// ---- Slices of the tick ----

void BookingSystem::scheduleRemindersOf(const Booking& booking, Content& content, const DateTime& now, SchedulingHelper& scheduling) {
    content.scheduleReminders(scheduling, now, booking.getBookingNameReference(), booking.getBookingDescriptionReference(),
                              booking.getBookingPriority(), booking.getShowBooking(), booking.isShowContent(), Guidance());
}

// Offers a few contents of one booking per tick, so the data mutex is held only briefly;
// m_timerBookingIndex and m_timerContentIndex remember the place.
void BookingSystem::createTimersForTxInstancesAwaitingScheduling(const DateTime& now, SchedulingHelper& scheduling) {
    ZidadMutexLock data(m_dataMutex);
    int count = m_bookings.getNumberOfBookings();
    if (count == 0) return;
    // Also covers bookings deleted since the last tick, which may have left the index past the
    // end.
    if (m_timerBookingIndex >= count) {
        m_timerBookingIndex = 0;
        m_timerContentIndex = 0;
    }
    Booking* booking = m_bookings.getBookingByIndex(m_timerBookingIndex);
    const ArrayOfContentPtr& contents = booking->getContentPtrArrayReference();
    // If TIMER_CONTENTS_PER_TICK were 5, a booking with 12 contents would take three ticks: 0 to
    // 4, 5 to 9, then 10 and 11. A start beyond the end gives an empty range.
    int end = std::min(static_cast<int>(contents.size()), m_timerContentIndex + TIMER_CONTENTS_PER_TICK);
    for (int k = m_timerContentIndex; k < end; ++k) scheduleRemindersOf(*booking, *contents[static_cast<size_t>(k)], now, scheduling);
    m_timerContentIndex += TIMER_CONTENTS_PER_TICK;
    if (m_timerContentIndex >= static_cast<int>(contents.size())) {
        // Reached for a booking without contents as well, so an empty one costs a single tick and
        // cannot hold up the rest.
        ++m_timerBookingIndex;
        m_timerContentIndex = 0;
    }
}

void BookingSystem::deleteRedundantTxInstances(const DateTime& now, DeletionHelper& deletion) {
    ZidadMutexLock data(m_dataMutex);
    // The test keeps the subtraction from going below zero while the clock still stands near its
    // start.
    DateTime limit(now.cTime32() > REDUNDANT_AFTER_SECONDS ? now.cTime32() - REDUNDANT_AFTER_SECONDS : 0);
    // Deleted transmissions go a minute sooner: one that ended REDUNDANT_AFTER_SECONDS minus 30
    // seconds ago is removed if DELETED and kept if AWAITING.
    DateTime deletedLimit(limit.cTime32() + 60);
    if (m_redundancyIndex >= m_txInstances.getNumberOfInstances()) m_redundancyIndex = 0;
    int position = m_redundancyIndex;
    for (int looked = 0; looked < REDUNDANCY_POSITIONS_PER_TICK && position < m_txInstances.getNumberOfInstances(); ++looked) {
        TxInstance* t = m_txInstances.getTxInstanceByIndex(position);
        // Three reasons are enough on their own: deleted and old, waiting but missed, or held by
        // no content whatever its status.
        bool redundant = (t->getStatus() == AnyTxInstance::DELETED && t->isEndEarlierThan(deletedLimit)) ||
                         (t->getStatus() == AnyTxInstance::AWAITING && t->isEndEarlierThan(limit)) || t->getContentRefcount() == 0;
        // A deletion moves the next instance into this position.
        if (!redundant || !m_txInstances.deleteTxInstance(deletion, m_contents, "", t->getId())) ++position;
    }
    m_redundancyIndex += REDUNDANCY_POSITIONS_PER_TICK;
}

// ---- Running status ----

void BookingSystem::processEITMessage(BookingEitUpdate& update) {
    if (!m_initialised.load()) return;
    // At most one running event is tracked per service, found by its three ids.
    auto tracked = std::find_if(m_runningEvents.begin(), m_runningEvents.end(), [&](const EitEventIdentifier& e) {
        return e.originalNetworkId == update.originalNetworkId && e.transportStreamId == update.transportStreamId &&
               e.serviceId == update.serviceId;
    });
    bool sameEvent = false;
    if (tracked != m_runningEvents.end()) {
        // A repeated message for the event already running changes nothing, so it costs neither a
        // lock nor a save.
        if (tracked->eventId == update.eventId && update.running) return;
        sameEvent = tracked->eventId == update.eventId;
        // Copied before the erase, which invalidates the iterator, as the ids are still needed for
        // the call below.
        EitEventIdentifier stopped = *tracked;
        m_runningEvents.erase(tracked);
        // A different event on the service, or the same one no longer running, ends the tracked
        // event. With 10 tracked, a running 11 stops 10 and then starts 11.
        eventRunningStateChange(stopped.originalNetworkId, stopped.transportStreamId, stopped.serviceId, stopped.eventId, update.name,
                                update.text, update.genre, update.time, false);
    }
    // Nothing starts when the message only ended the tracked event, or when it announces an event
    // that is not running yet.
    if (sameEvent || !update.running) return;
    eventRunningStateChange(update.originalNetworkId, update.transportStreamId, update.serviceId, update.eventId, update.name, update.text,
                            update.genre, update.time, true);
    EitEventIdentifier started;
    started.originalNetworkId = update.originalNetworkId;
    started.transportStreamId = update.transportStreamId;
    started.serviceId = update.serviceId;
    started.eventId = update.eventId;
    m_runningEvents.push_back(started);
}

bool BookingSystem::eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& text,
                                            unsigned short genre, const DateTime& time, bool running) {
    if (!m_initialised.load()) return false;
    // Raised before the lock, so running status is not held up by a long resolution pass.
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    bool changed = m_txInstances.eventRunningStateChange(onid, tsid, sid, eventId, name, text, genre, time, running);
    // Most of the writing is spared by saving only when a transmission took the change.
    if (changed) saveAll();
    return changed;
}

// ---- DVR notifications ----

bool BookingSystem::dvrNotifiesRecordingStarted(IVRAReminder& reminder, int recordingId) {
    if (!m_initialised.load() || reminder.m_reminderId == -2) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = nullptr;
    DIRU_DVBService service;
    // With event tracking on and a known service, the transmission may be found by its broadcast
    // ids as well as by its reminder. Otherwise the reminder id alone decides.
    if (!reminder.m_ignoreEventTracking && DIRU_SIGetDVBService(reminder.serviceHandle(), &service)) {
        instance = m_txInstances.getTxInstanceForReminderOrLocation(reminder.m_reminderId, service.originalNetworkId, service.transportStreamId,
                                                                    service.serviceId, reminder.m_eventId);
    } else {
        instance = m_txInstances.getTxInstanceForReminderId(reminder.m_reminderId);
    }
    char uniqueName[256] = {0};
    // The unique name is required before anything is changed; without it the transmission is left
    // as it was.
    if (!m_dvr.getUniqueNameForRecordingId(recordingId, uniqueName)) return false;
    if (instance != nullptr) {
        instance->dvrNotifiesRecordingStarted(recordingId, uniqueName, reminder);
        saveAll();
    }
    // True also when no transmission belongs to the recording, which then simply has no booking
    // data to update.
    return true;
}

bool BookingSystem::dvrNotifiesSuccessfulRecording(int recordingId) {
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    DeletionHelper deletion;
    bool found;
    {
        ZidadMutexLock data(m_dataMutex);
        TxInstance* instance = m_txInstances.getTxInstanceForRecordingId(recordingId);
        found = instance != nullptr;
        if (found) {
            // The transmission is updated before its contents, which pass the news on to the
            // bookings and may ask for deletions.
            instance->dvrNotifiesSuccessfulRecording(recordingId);
            m_contents.dvrNotifiesSuccessfulRecording(*instance, m_bookings, m_txInstances, deletion);
            saveAll();
        }
    }
    // Done outside the data mutex. The temporary UIUse lives until the end of the statement, so
    // the application stays in use throughout the call.
    deletion.doDeletion(UIUse(*this).get(), true);
    return found;
}

bool BookingSystem::dvrNotifiesUnsuccessfulRecording(int recordingId) {
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForRecordingId(recordingId);
    if (instance == nullptr) return false;
    // The contents hear of the failure while the transmission still exists; only then is it
    // removed.
    m_contents.dvrNotifiesUnsuccessfulRecording(instance->getId(), m_bookings);
    DeletionHelper deletion;  // not carried out
    m_txInstances.deleteTxInstance(deletion, m_contents, "", instance->getId());
    saveAll();
    return true;
}

void BookingSystem::dvrNotifiesRecordingDeleted(int recordingId) {
    if (!m_initialised.load()) return;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForRecordingId(recordingId);
    if (instance == nullptr) return;
    // As for a failed recording, the holders are told first and the transmission is removed
    // afterwards.
    m_contents.dvrNotifiesRecordingDeleted(instance->getId(), m_bookings);
    DeletionHelper deletion;  // not carried out
    m_txInstances.deleteTxInstance(deletion, m_contents, "", instance->getId());
    saveAll();
}

bool BookingSystem::dvrNotifiesReminderRemoved(int reminderId) {
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForReminderId(reminderId);
    if (instance == nullptr) return false;
    instance->dvrNotifiesReminderRemoved(reminderId);
    saveAll();
    return true;
}

void BookingSystem::dvrNotifiesReinitialiseSystem() {
    if (!m_initialised.load()) return;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    for (int i = 0; i < m_txInstances.getNumberOfInstances(); ++i) {
        TxInstance* t = m_txInstances.getTxInstanceByIndex(i);
        t->dvrNotifiesReinitialiseSystem();
        // Each transmission is saved on its own, since bookings and contents do not change here.
        t->save();
    }
}

bool BookingSystem::setServiceProvider(const char* provider, int reminderId) {
    if (!m_initialised.load() || provider == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForReminderId(reminderId);
    if (instance == nullptr) return false;
    instance->setServiceProvider(provider);
    instance->save();
    return true;
}

// ---- Deleting ----

bool BookingSystem::deleteBooking(const char* crid) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    DeletionHelper deletion;
    bool result;
    {
        ZidadMutexLock data(m_dataMutex);
        // The requests for the application are only gathered under the lock and carried out below,
        // after the save.
        result = m_bookings.deleteBooking(m_contents, m_txInstances, deletion, crid);
        saveAll();
    }
    if (!deletion.doDeletion(UIUse(*this).get(), true)) result = true;
    return result;
}

// Cancels the booking of this CRID, if there is one, and also marks the transmissions of a content
// that remains, as happens when another booking such as a series still holds it.
bool BookingSystem::cancelByCrid(const char* crid, bool direct) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    bool existed;
    {
        ZidadMutexLock data(m_dataMutex);
        // Only the existence is noted, as deleteBooking takes the data mutex itself and looks the
        // booking up again.
        existed = m_bookings.getBookingByCrid(crid) != nullptr;
    }
    if (existed) deleteBooking(crid);
    DeletionHelper deletion;
    bool hadInstances;
    {
        ZidadMutexLock data(m_dataMutex);
        Content* content = m_contents.getContentByCrid(crid);
        // The content went together with the booking, or there was none, so the answer is whether
        // a booking existed.
        if (content == nullptr) return existed;
        hadInstances = content->getNumberOfTxInstances() > 0;
        // Marks the transmissions as deleted instead of removing them, which is what lets
        // reinstateDeletedTxInstance revive them when the viewer books again.
        for (AnyTxInstance* t : content->getTxInstancePtrReference()) static_cast<TxInstance*>(t)->setDeletedRemoveReminders(deletion);
        saveAll();
    }
    bool deleted = deletion.doDeletion(UIUse(*this).get(), direct);
    // When not direct, the request counts as done. A direct cancel needs a transmission to have
    // been there or the deletion to report success.
    return !direct || hadInstances || deleted;
}

bool BookingSystem::deleteBookingByReminderId(int reminderId) {
    if (!m_initialised.load()) return false;
    ArrayOfBookingInfo infos;
    // Works from copies taken under the lock, so cancelByCrid can take the mutexes itself for the
    // booking it finds.
    getVisibleBookingInfo(infos, false);
    for (const BookingInfo& info : infos) {
        if (std::find(info.reminderIds.begin(), info.reminderIds.end(), reminderId) == info.reminderIds.end()) continue;
        // If cancelling fails, the search goes on, since another booking may share the same
        // reminder.
        if (cancelByCrid(info.crid.charArray(), true)) return true;
    }
    return false;
}

bool BookingSystem::deleteContent(const char* crid, bool deleteInstances) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    DeletionHelper deletion;
    bool done = false;
    {
        ZidadMutexLock data(m_dataMutex);
        Content* content = m_contents.getContentByCrid(crid);
        if (content != nullptr) done = m_contents.disassociateBooking(m_bookings, m_txInstances, deletion, content, deleteInstances, true);
        saveAll();
    }
    deletion.doDeletion(UIUse(*this).get(), false);
    return done;
}

void BookingSystem::clear(bool carryOutDeletions, bool direct) {
    if (!m_initialised.load()) return;
    m_interrupt.store(true);
    DeletionHelper deletion;
    {
        ZidadMutexLock data(m_dataMutex);
        // The first entry is taken each time because each deletion shifts the list. A refused
        // deletion ends the loop, which would otherwise repeat for ever.
        while (m_bookings.getNumberOfBookings() > 0) {
            Booking* first = m_bookings.getBookingByIndex(0);
            // The CRID is copied, because the text inside the booking is freed together with it.
            std::string crid(first->getCridReference().charArray(), first->getCridReference().byteLength());
            if (!m_bookings.deleteBooking(m_contents, m_txInstances, deletion, crid.c_str())) break;
        }
        while (m_contents.getNumberOfContent() > 0) {
            Content* content = m_contents.getContentByIndex(0);
            // Presents the call below as coming from the last holder, whatever the count was,
            // since the bookings are meant to be gone by now.
            content->setBookingRefcount(1);
            if (!m_contents.disassociateBooking(m_bookings, m_txInstances, deletion, content, true, true)) break;
        }
        while (m_txInstances.getNumberOfInstances() > 0) {
            TxInstance* t = m_txInstances.getTxInstanceByIndex(0);
            // The same step for transmissions that are left without a content.
            t->setContentRefcount(1);
            if (!m_txInstances.deleteTxInstance(deletion, m_contents, "", t->getId())) break;
        }
        saveAll();
    }
    // Without carryOutDeletions only the stored data is emptied, and the gathered requests are
    // dropped.
    if (carryOutDeletions) deletion.doDeletion(UIUse(*this).get(), direct);
}

// ---- Queries ----

bool BookingSystem::fillBookingInfo(const Booking& booking, BookingInfo& info) const {
    info.crid = booking.getCridReference();
    info.name = booking.getBookingNameReference();
    info.description = booking.getBookingDescriptionReference();
    info.reminderIds.clear();
    for (const Content* c : booking.getContentPtrArrayReference()) {
        for (const AnyTxInstance* t : c->getTxInstancePtrReference()) {
            std::vector<int> ids;
            static_cast<const TxInstance*>(t)->getReminderIds(ids);
            for (int id : ids) {
                // An id of -1 means that no reminder is set, so it is not listed.
                if (id != -1) info.reminderIds.push_back(id);
            }
        }
    }
    info.status = booking.getStatus();
    info.repeating = booking.getShowBooking() == Booking::SHOWN_REPEATING;
    info.userFlags = static_cast<int>(booking.userFlags());
    return true;
}

bool BookingSystem::getBookingInfo(const char* crid, BookingInfo& info) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Booking* booking = m_bookings.getBookingByCrid(crid);
    return booking != nullptr && fillBookingInfo(*booking, info);
}

// Appends a copy for each booking, whatever its show option, without clearing the list first. With
// internal set it does not stop a running resolution pass.
void BookingSystem::getVisibleBookingInfo(ArrayOfBookingInfo& infos, bool internal) {
    if (!m_initialised.load()) return;
    if (!internal) m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    for (int i = 0; i < m_bookings.getNumberOfBookings(); ++i) {
        BookingInfo info;
        fillBookingInfo(*m_bookings.getBookingByIndex(i), info);
        infos.push_back(info);
    }
}

// Goes from the transmission up to its contents and from those to their bookings. The caller holds
// the data mutex.
void BookingSystem::collectResults(TxInstance& instance, int recordedSeconds, int recordedKb, ArrayOfBookingQueryResult& results) {
    unsigned duration = 0;
    DateTime start = instance.getBroadcastTimeReference(duration);
    for (int c = 0; c < m_contents.getNumberOfContent(); ++c) {
        Content* content = m_contents.getContentByIndex(c);
        if (!content->isAssociatedTxInstance(instance.getId())) continue;
        for (int b = 0; b < m_bookings.getNumberOfBookings(); ++b) {
            Booking* booking = m_bookings.getBookingByIndex(b);
            if (!booking->isAssociatedContent(content->getId())) continue;
            // A booking can be reached through two contents that share the transmission; it is
            // listed once, by its id.
            bool listed = std::any_of(results.begin(), results.end(), [&](const BookingQueryResult& r) { return r.bookingId == booking->getId(); });
            if (listed) continue;
            // All three must hold: priority 1, shown and showing content is firm, while priority 2
            // with the same options is only speculative.
            bool firm = booking->getBookingPriority() == 1 && booking->getShowBooking() != Booking::NOT_SHOWN && booking->isShowContent();
            results.emplace_back(booking->getId(), firm, static_cast<uint8_t>(booking->getBookingPriority()), booking->isShowContent(), start,
                                 duration, booking->getMaxMissedDurationSecs(), recordedSeconds, recordedKb);
        }
    }
}

bool BookingSystem::queryBookingInfoForReminderId(int reminderId, ArrayOfBookingQueryResult& results) {
    results.clear();
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForReminderId(reminderId);
    if (instance == nullptr) return false;
    // No recording is asked about here, hence zero seconds and size.
    collectResults(*instance, 0, 0, results);
    return true;
}

bool BookingSystem::queryBookingInfoForRecordingId(int recordingId, ArrayOfBookingQueryResult& results) {
    results.clear();
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    TxInstance* instance = m_txInstances.getTxInstanceForRecordingId(recordingId);
    if (instance == nullptr) return false;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // If the recorder cannot tell about the recording, the answer is false and the list stays
    // empty.
    if (!m_dvr.recordingQuery(recordingId, info, stats)) return false;
    collectResults(*instance, static_cast<int>(stats.durationSecs), static_cast<int>(stats.sizeKb), results);
    return true;
}

bool BookingSystem::checkBooking(const char* crid, int& status) {
    // Zero is also what the caller sees on failure, so only the return value tells that apart from
    // a stored status of 0.
    status = 0;
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Booking* booking = m_bookings.getBookingByCrid(crid);
    if (booking == nullptr) return false;
    status = booking->getStatus();
    return true;
}

bool BookingSystem::checkContent(const char* crid, int& status) {
    status = 0;
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(crid);
    if (content == nullptr) return false;
    status = content->getStatus();
    return true;
}

bool BookingSystem::checkContentAcquired(const char* crid, bool& acquired) {
    // On false the caller's acquired is left as it was; the same holds for scheduled in
    // checkContentScheduled.
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(crid);
    if (content == nullptr) return false;
    acquired = content->getStatus() == Content::STATUS_ACQUIRED;
    return true;
}

bool BookingSystem::contentScheduled(const Content& content) const {
    for (const AnyTxInstance* t : content.getTxInstancePtrReference()) {
        // One planned or running transmission is enough; a content whose transmissions all wait,
        // or are done, does not count.
        if (t->getStatus() == AnyTxInstance::SCHEDULED || t->getStatus() == AnyTxInstance::RECORDING) return true;
    }
    return false;
}

bool BookingSystem::checkContentScheduled(const char* crid, bool& scheduled) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(crid);
    if (content == nullptr) return false;
    scheduled = contentScheduled(*content);
    return true;
}

bool BookingSystem::isScheduled(const ServiceEvent& event) {
    if (!m_initialised.load()) return false;
    m_interrupt.store(true);
    // The event is read before the data mutex is taken, which keeps the locked part short.
    UString programme = event.programCrid();
    ArrayOfUString series;
    event.getSeriesCrids(series);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(programme.charArray());
    if (content != nullptr && contentScheduled(*content)) return true;
    // The series CRIDs are looked up as contents too, and the first scheduled one decides.
    for (const UString& crid : series) {
        content = m_contents.getContentByCrid(crid.charArray());
        if (content != nullptr && contentScheduled(*content)) return true;
    }
    return false;
}

std::vector<UString> BookingSystem::getParentCridsReference(const char* crid) {
    std::vector<UString> out;
    if (!m_initialised.load() || crid == nullptr) return out;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(crid);
    if (content != nullptr) {
        // Copies the texts, so the result stays valid after the mutex is released.
        for (const TvaCrid* parent : content->getParentCridsReference()) out.push_back(parent->getCridReference());
    }
    return out;
}

bool BookingSystem::recordedProgrammeInfo(const char* crid, UString& serviceName, int& recordedSeconds, int& missedSeconds,
                                          UString& programmeName, UString& description) {
    if (!m_initialised.load() || crid == nullptr) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    const Content* content = m_contents.getContentByCrid(crid);
    if (content == nullptr || content->getStatus() != Content::STATUS_ACQUIRED) return false;
    const TxInstance* instance = static_cast<const TxInstance*>(content->getAcquiredTxInstance());
    // Answers only for a recording of exactly one event, since the name and description apply to a
    // single programme.
    if (instance == nullptr || instance->events().size() != 1) return false;
    DateTime start;
    return instance->recordedProgrammeInfo(m_dvr, serviceName, recordedSeconds, start, missedSeconds, programmeName, description);
}

bool BookingSystem::matchesTitle(const char* pattern, const char* name) {
    // One pass with a single back-tracking point: the last "*" and the name position it took.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    const char* p = pattern;
    const char* n = name;
    while (*n != '\0') {
        if (*p == '*') {
            // The star first takes nothing. For "a*c" against "abcbc" it later grows to "b", the
            // pattern ends too early, and it grows on to "bcb" until the last c matches.
            starPattern = ++p;
            starName = n;
            continue;
        }
        bool one = false;
        // Where the pattern continues after one matched character; a bracket set moves it behind
        // the closing bracket.
        const char* after = p + 1;
        if (*p == '?') {
            one = true;
        } else if (*p == '[') {
            const char* close = std::strchr(p + 1, ']');
            if (close != nullptr) {
                // Accepts one character out of the set as written: "[ab]" takes a or b. The set is
                // a plain list without ranges, and an empty "[]" matches nothing.
                one = std::memchr(p + 1, *n, static_cast<size_t>(close - p - 1)) != nullptr;
                after = close + 1;
            } else {
                // Without a closing bracket the "[" stands for itself.
                one = *n == '[';
            }
        } else if (*p != '\0') {
            one = *p == *n;
        }
        if (one) {
            p = after;
            ++n;
        } else if (starPattern != nullptr) {
            // On a mismatch the last star swallows one more character and the rest of the pattern
            // is tried again from there. Earlier stars need no second try.
            p = starPattern;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

bool BookingSystem::searchRecordedProgrammes(int kind, const char* query, int sortOrder, const char* cridFilter, UString& result, int& count) {
    if (!m_initialised.load() || query == nullptr || cridFilter == nullptr) return false;
    // The range check is what allows the default case below to stand for the provider search.
    if (kind < SEARCH_TITLE || kind > SEARCH_SERVICE_PROVIDER || sortOrder < 0 || sortOrder > 4) return false;
    m_interrupt.store(true);
    ZidadMutexLock data(m_dataMutex);
    // The pointers are valid only while the data mutex is held, which lasts until the end of the
    // search.
    struct Found {
        const Content* content;
        const TxInstance* instance;
    };
    std::vector<Found> found;
    for (int c = 0; c < m_contents.getNumberOfContent(); ++c) {
        const Content* content = m_contents.getContentByIndex(c);
        const TxInstance* instance = static_cast<const TxInstance*>(content->getAcquiredTxInstance());
        // Contents without an acquired transmission are not recorded programmes and are left out
        // of each kind of search.
        if (instance == nullptr) continue;
        switch (kind) {
        case SEARCH_TITLE:
            if (matchesTitle(query, instance->getNameReference().charArray())) found.push_back({content, instance});
            break;
        case SEARCH_CRID:
            if (content->getCridReference().compare(query) == 0) found.push_back({content, instance});
            for (const TvaCrid* parent : content->getParentCridsReference()) {
                if (parent->getCridReference().compare(query) == 0) found.push_back({content, instance});
            }
            break;
        case SEARCH_GENRE: {
            int genre = std::atoi(query);
            // The low byte is tried as two halves: a genre of 0x35 is found by "3" and by "5". A
            // query without a leading number counts as 0.
            unsigned low = instance->getGenre() & 0xFFu;
            if (static_cast<int>(low >> 4) == genre || static_cast<int>(low & 0x0Fu) == genre) found.push_back({content, instance});
            break;
        }
        default:
            if (instance->getServiceProvider().compare(query) == 0) found.push_back({content, instance});
            break;
        }
    }
    std::vector<Found> taken;
    std::vector<std::string> filter = words(cridFilter);
    if (filter.empty()) {
        taken = found;
    } else {
        // With a filter the result follows the order of the filter's CRIDs, and those not found
        // are dropped. Sort order 0 keeps that order.
        for (const std::string& crid : filter) {
            for (const Found& f : found) {
                if (f.content->getCridReference().compare(crid.c_str()) == 0) taken.push_back(f);
            }
        }
    }
    auto startOf = [&](const Found& f) {
        UString service, name, description;
        int recorded = 0, missed = 0;
        DateTime start;
        // A recording whose start is unknown counts as 0, so it comes first in order 3 and last in
        // order 4.
        return f.instance->recordedProgrammeInfo(m_dvr, service, recorded, start, missed, name, description) ? start.cTime32() : 0u;
    };
    switch (sortOrder) {
    case 1:
    case 2:
        // Orders 1 and 2 sort by name, upwards and downwards; equal names keep the order they had.
        std::stable_sort(taken.begin(), taken.end(), [&](const Found& a, const Found& b) {
            int order = a.instance->getNameReference().compare(b.instance->getNameReference());
            return sortOrder == 1 ? order < 0 : order > 0;
        });
        break;
    case 3:
    case 4: {
        std::vector<std::pair<unsigned, Found>> keyed;
        // The start is asked once per recording and kept as a key; asked inside the comparison,
        // the recorder would be queried many times over.
        for (const Found& f : taken) keyed.push_back({startOf(f), f});
        std::stable_sort(keyed.begin(), keyed.end(), [&](const std::pair<unsigned, Found>& a, const std::pair<unsigned, Found>& b) {
            return sortOrder == 3 ? a.first < b.first : a.first > b.first;
        });
        taken.clear();
        for (const auto& k : keyed) taken.push_back(k.second);
        break;
    }
    default: break;
    }
    for (const Found& f : taken) {
        // Appends to what result already holds, with a blank between CRIDs, so the caller should
        // pass an empty text to get only this list.
        if (!result.empty()) result.append(" ");
        result.append(f.content->getCridReference());
    }
    count = static_cast<int>(taken.size());
    return true;
}
