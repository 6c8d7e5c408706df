/*
 * Turns the changes announced in NITs into messages, notifications and transport stream searches
 * for one listener. The NIT poll timer parses NITs into the manager's slots and merges those into
 * the trackers, which outlive the slots and are stored. The announcement timer walks the trackers
 * and compares their times with the clock, the lock state and the last scan that found services.
 * Scan and tuner events update that shared state under the same mutex. Methods ending in Locked
 * expect the caller to hold it.
 */
#include "slx/scan/NetworkChangeManagerAdapter.h"

#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/core/LittleEndian.h"
#include "slx/core/SIText.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/descriptors/MessageDescriptor.h"
#include "slx/descriptors/NetworkChangeNotifyDescriptor.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/scan/AnyNetworkChangeControl.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "slx/scan/NetworkChangeManager.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/ChannelServices.h"
#include "utilities/TimerServicesHandle.h"

#include <atomic>
#include <cstring>

using littleendian::get32;
using littleendian::put32;

namespace {

// One switch shared by all adapters, atomic because it is read and set without any adapter's
// mutex.
std::atomic<bool> s_timeShortCut(false);

const char* const NO_INFORMATION = "No Information Available";
const char* const CHANGES_SCHEDULED = "Network Changes Scheduled";

// All in seconds. The SHORT_ values replace the two days and the hour when the short cut is on;
// LATE_ANNOUNCEMENT is how long after its moment a stage is still announced.
const unsigned TWO_DAYS = 172800, ONE_HOUR = 3600, SHORT_TWO_DAYS = 90, SHORT_ONE_HOUR = 30, LATE_ANNOUNCEMENT = 300;
const unsigned INVARIANT_SEARCH_SECONDS = 11;
// Change types for which the receiver looks for a transport stream without lock: 2 and 8 to 15.
const unsigned FIND_TRANSPORT_STREAM_TYPES = 0xff04;

// At most maxBytes of the UTF-8 text, cut on a character boundary.
unsigned cutUtf8(const UString& text, unsigned maxBytes) {
    unsigned n = text.byteLength();
    if (n <= maxBytes) return n;
    // The byte at the cut is the first one dropped; while it is a continuation byte, the cut would
    // split a character. For a limit of 252 and a two-byte character at offsets 251 and 252, n
    // goes back to 251 and the whole character is left out.
    n = maxBytes;
    while (n > 0 && (text.byteArray()[n] & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

NetworkChangeManagerAdapter::NetworkChangeManagerAdapter(AnyPersistentStorage& storage)
    : m_storage(storage),
      m_manager(nullptr),
      m_listener(nullptr),
      m_nitHub(nullptr),
      m_timeKeeper(nullptr),
      m_control(nullptr),
      m_nowNext(nullptr),
      m_nitPollPeriodMs(DEFAULT_NIT_POLL_MS),
      m_announcementPeriodMs(DEFAULT_ANNOUNCEMENT_MS),
      m_recordsLoaded(false),
      m_nitChanged(false),
      m_locked(false),
      m_lockSeen(false),
      m_scanInProgress(false),
      m_findState(0),
      m_findTsid(ChangeTracker::NONE),
      m_findOnid(ChangeTracker::NONE),
      m_engineeringMessageSent(false),
      m_servicesFoundInScan(false) {}

NetworkChangeManagerAdapter::~NetworkChangeManagerAdapter() {}

// Has to run before the other calls: they use these pointers without a null check and lock the
// mutex that is initialised here.
bool NetworkChangeManagerAdapter::initialise(NetworkChangeManager& manager, AnyNITHubAccessor& nitHub, AnyTimeKeeper& timeKeeper,
                                             AnyNetworkChangeControl& control, AnyNowNextDataProvider& nowNext) {
    m_manager = &manager;
    m_nitHub = &nitHub;
    m_timeKeeper = &timeKeeper;
    m_control = &control;
    m_nowNext = &nowNext;
    return m_mutex.initialise();
}

void NetworkChangeManagerAdapter::startNetworkChangeManager(AnyScanPublisher& scans, int nitPollPeriodMs, int announcementPeriodMs) {
    ZidadMutexLock lock(m_mutex);
    if (!scans.registerListener(this)) return;
    m_nitPollPeriodMs = nitPollPeriodMs;
    m_announcementPeriodMs = announcementPeriodMs;
    // Stored state is loaded before the timers start, so the first announcement check already sees
    // the old trackers and the time of the last scan.
    loadLastScanTime();
    m_recordsLoaded = loadLocked();
    m_announcementTimer.reset(m_control->startTimer(*this, ANNOUNCEMENT_TIMER, announcementPeriodMs));
    m_nitPollTimer.reset(m_control->startTimer(*this, NIT_POLL_TIMER, nitPollPeriodMs));
    if (m_announcementTimer == nullptr || m_nitPollTimer == nullptr) scans.deregisterListener(this);
}

void NetworkChangeManagerAdapter::stopNetworkChangeManager(AnyScanPublisher& scans) {
    ZidadMutexLock lock(m_mutex);
    m_nitPollTimer.reset();
    m_announcementTimer.reset();
    scans.deregisterListener(this);
}

bool NetworkChangeManagerAdapter::registerListener(AnyNetworkChangeListener* listener) {
    ZidadMutexLock lock(m_mutex);
    m_listener = listener;
    return true;
}

bool NetworkChangeManagerAdapter::deregisterListener(AnyNetworkChangeListener*) {
    ZidadMutexLock lock(m_mutex);
    m_listener = nullptr;
    return true;
}

void NetworkChangeManagerAdapter::setNetworkChangeTimeShortCut(bool on) { s_timeShortCut.store(on); }

bool NetworkChangeManagerAdapter::getNetworkChangeTimeShortCut() { return s_timeShortCut.load(); }

// Hands out a copy, so the caller can read it after the mutex is released. An index out of range
// gives a default tracker.
ChangeTracker NetworkChangeManagerAdapter::tracker(unsigned i) {
    ZidadMutexLock lock(m_mutex);
    return i < TRACKERS ? m_trackers[i] : ChangeTracker();
}

int NetworkChangeManagerAdapter::findState() {
    ZidadMutexLock lock(m_mutex);
    return m_findState;
}

DateTime NetworkChangeManagerAdapter::lastScanTime() {
    ZidadMutexLock lock(m_mutex);
    return m_lastScanTime;
}

void NetworkChangeManagerAdapter::timeout(int id) {
    if (id == NIT_POLL_TIMER) {
        pollNITs();
    } else if (id == ANNOUNCEMENT_TIMER) {
        checkAnnouncements();
    } else {
        return;
    }
    // The period starts again after the work is done, so a slow poll does not overlap the next
    // one. The handle is null once the manager has been stopped, and then nothing is restarted.
    ZidadMutexLock lock(m_mutex);
    std::unique_ptr<TimerServicesHandle>& timer = id == NIT_POLL_TIMER ? m_nitPollTimer : m_announcementTimer;
    if (timer != nullptr) timer->restart();
}

// ---- Scan and tuner events ----

void NetworkChangeManagerAdapter::scanChannelStarted(const RFChannelDetails&) {
    ZidadMutexLock lock(m_mutex);
    // This event comes for each channel, but only the first of a scan may reset the flag.
    // Otherwise services found on an earlier channel would be forgotten when the next one starts.
    if (m_scanInProgress) return;
    m_scanInProgress = true;
    m_servicesFoundInScan = false;
}

void NetworkChangeManagerAdapter::scanChannelFinished(const ChannelServices& services, bool) {
    ZidadMutexLock lock(m_mutex);
    if (services.numberOfServices() > 0) m_servicesFoundInScan = true;
}

// A scan that found services is the re-scan the changes asked for: changes that ended before it
// are not looked at again.
void NetworkChangeManagerAdapter::scanFinished() {
    ZidadMutexLock lock(m_mutex);
    if (m_servicesFoundInScan) {
        // Checks compare the end of each change with this time. It is stored at once so that
        // changes already covered by a scan stay quiet after a restart.
        m_lastScanTime = m_timeKeeper->getUTC(false);
        unsigned char bytes[4];
        put32(bytes, m_lastScanTime.cTime32());
        m_storage.writeCompleteValue(TABLE, LAST_SCAN_KEY, sizeof bytes, bytes);
    }
    m_scanInProgress = false;
}

// The last scan time stays as it was, so pending changes are still acted on after an aborted or
// failed scan.
void NetworkChangeManagerAdapter::scanAborted() {
    ZidadMutexLock lock(m_mutex);
    m_scanInProgress = false;
    m_servicesFoundInScan = false;
}

void NetworkChangeManagerAdapter::scanFailed() { scanAborted(); }

void NetworkChangeManagerAdapter::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    if (!address.isValid()) return;
    ZidadMutexLock lock(m_mutex);
    // Registering the cell is what lets later NIT parsing accept changes announced for it.
    m_manager->addCell(static_cast<int>(address.cellIdentifier()));
    m_locked = true;
    // Unlike m_locked, this is not reset when lock is lost: it records that the receiver has
    // locked at least once since the adapter was created.
    m_lockSeen = true;
}

void NetworkChangeManagerAdapter::lostLock(const TransportStreamAddress&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    m_locked = false;
}

// ---- NIT poll ----

void NetworkChangeManagerAdapter::pollNITs() {
    ArrayOfNITEntry entries;
    {
        ZidadMutexLock lock(m_mutex);
        // The first poll after stored trackers were loaded reads no NIT. It merges what the slots
        // hold, empties them and leaves the reading to the next poll.
        if (m_recordsLoaded) {
            m_recordsLoaded = false;
            loadTrackerRecordsFromNCM();
            m_manager->clear(NetworkChangeManager::ALL_NETWORKS);
            return;
        }
        if (m_scanInProgress) return;
    }
    // The hub is asked without holding the mutex, so scan and tuner events are not held up
    // meanwhile. The lock is taken again before shared state is touched.
    m_nitHub->getNITs(entries);
    ZidadMutexLock lock(m_mutex);
    m_nitChanged = false;
    for (const NITEntry& entry : entries) {
        if (entry.nit().isNull()) continue;
        int count = 0;
        if (parseNIT(*entry.nit(), count)) m_nitChanged = true;
    }
    if (!m_nitChanged) return;
    // Cancelling comes first because merging would bring the trackers up to the new version, and
    // the listener would then not hear that the old one is gone. It also frees trackers for new
    // changes.
    clearCancelledTrackers();
    loadTrackerRecordsFromNCM();
    saveLocked();
}

bool NetworkChangeManagerAdapter::nitSeen(int networkId) const {
    for (const auto& seen : m_nitsSeen) {
        if (seen.first == networkId) return true;
    }
    return false;
}

// True means the NIT is new or has another version, even if it announces no changes. The caller
// relies on this to cancel trackers whose changes have been withdrawn.
bool NetworkChangeManagerAdapter::parseNIT(const NIT& nit, int& count) {
    count = 0;
    const int networkId = static_cast<int>(nit.networkId());
    const unsigned version = nit.version();
    bool known = false;
    for (auto& seen : m_nitsSeen) {
        if (seen.first != networkId) continue;
        // An unchanged version leaves the slots of the earlier parse in place, so cancelling still
        // finds that network's changes when another network's NIT has changed.
        if (seen.second == version) return false;
        seen.second = version;
        known = true;
    }
    if (!known) m_nitsSeen.emplace_back(networkId, version);

    // Slots are rebuilt from nothing for this network, so a change dropped from the new NIT is no
    // longer found there.
    m_manager->clear(networkId);
    for (unsigned n = 0;; ++n) {
        Descriptor d = nit.networkChangeNotifyDescriptor(n);
        if (d.isNull()) break;
        count += m_manager->handleNetworkChangeNotifyDescriptor(NetworkChangeNotifyDescriptor(networkId, d));
    }
    if (count == 0) {
        m_manager->clear(networkId);
        return true;
    }
    const ArrayOfLanguageCode languages = m_control->getEventLanguages();
    int attached = 0;
    for (unsigned n = 0;; ++n) {
        Descriptor d = nit.MessageDescriptor(n);
        if (d.isNull()) break;
        attached += m_manager->handleMessageDescriptor(MessageDescriptor(static_cast<unsigned>(networkId), d), languages);
    }
    // The count includes repeats of a change, so this second pass may run when every slot already
    // has its text. That does no harm, as it skips slots with a message.
    if (attached < count) {
        // Changes still without a message take one in any language.
        const ArrayOfLanguageCode none;
        for (unsigned n = 0;; ++n) {
            Descriptor d = nit.MessageDescriptor(n);
            if (d.isNull()) break;
            m_manager->handleMessageDescriptor(MessageDescriptor(static_cast<unsigned>(networkId), d), none);
        }
    }
    return true;
}

void NetworkChangeManagerAdapter::loadTrackerRecordsFromNCM() {
    for (int i = 0; i < NetworkChangeManager::MAX_CHANGES; ++i) {
        const NetworkChange& slot = m_manager->Change(i);
        if (slot.changeId() == -1) continue;
        ChangeTracker* target = nullptr;
        for (ChangeTracker& t : m_trackers) {
            // The version is left out of the match, so a new version of a change finds the tracker
            // of the old one.
            if (t.inUse() && t.changeId == slot.changeId() && t.networkId == slot.networkId()) {
                target = &t;
                break;
            }
        }
        if (target != nullptr) {
            // A slot that is not newer leaves the tracker alone, including how far its
            // announcements have got. Without this, each changed NIT would overwrite trackers that
            // are already up to date.
            if (!target->newer(slot)) continue;
            target->clear();
        } else {
            for (ChangeTracker& t : m_trackers) {
                if (!t.inUse()) {
                    target = &t;
                    break;
                }
            }
            if (target == nullptr) continue;  // a full tracker table skips the change
            // A tracker taken for an unknown change starts at the first stage and may notify
            // again.
            target->notified = false;
            target->announcementState = firstDetection;
        }
        target->changeId = slot.changeId();
        target->networkId = slot.networkId();
        target->version = slot.version();
        target->engineeringStartTime = slot.engineeringStartTime();
        target->scanTime = slot.scanTime();
        target->changeType = slot.changeType();
        target->messageId = slot.messageId();
        if (slot.hasMessage()) {
            SIText text(slot.message(), slot.messageLength());
            target->message = text.utf8LongName();
        } else {
            // Without a broadcast text the user still gets a general one, which depends on whether
            // the change is more than a message.
            target->message = slot.changeType() != messageOnly ? CHANGES_SCHEDULED : NO_INFORMATION;
        }
        target->invariantPresent = slot.invariantPresent();
        target->tsid = slot.invariantTSID();
        target->onid = slot.invariantONID();
    }
}

void NetworkChangeManagerAdapter::clearCancelledTrackers() {
    for (ChangeTracker& t : m_trackers) {
        // Trackers loaded from storage are kept until a NIT of their network has been seen, since
        // its absence says nothing about the change.
        if (!t.inUse() || !nitSeen(t.networkId)) continue;
        bool present = false;
        for (int i = 0; i < NetworkChangeManager::MAX_CHANGES && !present; ++i) {
            const NetworkChange& slot = m_manager->Change(i);
            // A slot with a higher version does not count as present. If version 3 is tracked and
            // the NIT now has 4, version 3 is cancelled here and the merge that follows takes 4 as
            // a new change.
            present = slot.changeId() != -1 && slot.networkId() == t.networkId && slot.changeId() == t.changeId && slot.version() <= t.version;
        }
        // Without a listener the tracker is kept, so the cancellation can be reported at a later
        // changed NIT.
        if (present || m_listener == nullptr) continue;
        m_listener->cancelNetworkMessage(t.changeId, t.version, t.networkId);
        t.clear();
    }
}

// ---- Announcement check ----

void NetworkChangeManagerAdapter::announce(const ChangeTracker& t) {
    if (m_listener != nullptr) {
        m_listener->newNetworkMessage(t.changeId, t.version, t.networkId, t.message, t.changeType, t.engineeringStartTime, t.scanTime);
    }
}

bool NetworkChangeManagerAdapter::currentProgrammeSpans(DateTime engineeringStart) {
    ServiceEvent present, following;
    if (!m_nowNext->queryNowNext(m_control->getCurrentService(), present, following) || !present.valid()) return false;
    // The start is inclusive and the end exclusive: a programme from 20:00 to 21:00 spans a change
    // at 20:00 but not one at 21:00.
    return present.startTime() <= engineeringStart && present.endTime() > engineeringStart;
}

// Moves the tracker to its next stage and returns whether to announce it now. The stage can move
// without an announcement, so the caller compares stages separately.
bool NetworkChangeManagerAdapter::runRules(ChangeTracker& t, unsigned now) {
    const int state = t.announcementState;
    if (!isMajorNetworkChange(t.changeType)) {
        // Changes that are not major get one announcement, at the end of the change and only once
        // the receiver has had lock.
        if (state == firstDetection && m_lockSeen && now >= t.scanTime.cTime32()) {
            t.announcementState = announcementCompleted;
            return true;
        }
        return false;
    }
    const bool shortCut = getNetworkChangeTimeShortCut();
    // Signed 64-bit arithmetic keeps the subtractions below zero for a very early start, where
    // unsigned values would wrap to a far future time.
    const int64_t start = t.engineeringStartTime.cTime32();
    const int64_t t2 = start - (shortCut ? SHORT_TWO_DAYS : TWO_DAYS);
    const int64_t t1 = start - (shortCut ? SHORT_ONE_HOUR : ONE_HOUR);
    const int64_t at = now;
    // When the programme now showing runs into the change, it is announced at once and the later
    // stages are dropped.
    if (state >= firstDetection && state <= oneHourBefore && currentProgrammeSpans(t.engineeringStartTime)) {
        t.announcementState = announcementCompleted;
        return true;
    }
    if (state == firstDetection) {
        if (!m_lockSeen) return false;
        // The first announcement goes out straight away, and the stage says which moment is
        // awaited next. With a start of 1000000, t2 is 827200 and t1 is 996400: at 900000 the
        // stage becomes oneHourBefore, at 800000 it would be twoDaysBefore.
        t.announcementState = at > t1 ? announcementCompleted : at > t2 ? oneHourBefore : twoDaysBefore;
        return true;
    }
    if (state == twoDaysBefore && at > t2) {
        t.announcementState = oneHourBefore;
        // A moment missed by more than 300 seconds, for example while the receiver was off, is
        // passed silently. With t2 at 827200, the last time that still announces is 827500.
        return at <= t2 + LATE_ANNOUNCEMENT;
    }
    if (state == oneHourBefore && at > t1) {
        t.announcementState = announcementCompleted;
        return at <= t1 + LATE_ANNOUNCEMENT;
    }
    return false;
}

// Works in three steps under one lock: pick out changes that have ended or begun, advance the
// transport stream search, then run the announcement stages. The listener is called with the mutex
// held.
void NetworkChangeManagerAdapter::checkAnnouncements() {
    ZidadMutexLock lock(m_mutex);
    if (m_scanInProgress) return;
    const DateTime nowTime = m_timeKeeper->getUTC(false);
    const unsigned now = nowTime.cTime32();

    // The change to look for a transport stream for while the receiver has never locked.
    const ChangeTracker* earliest = nullptr;
    for (ChangeTracker& t : m_trackers) {
        // A change that ended before the last successful scan needs nothing more, and a notified
        // one has had its single notification.
        if (!t.inUse() || t.scanTime < m_lastScanTime || t.notified) continue;
        if (m_lockSeen && now >= t.scanTime.cTime32()) {
            if (m_listener != nullptr) {
                m_listener->networkChangeNotification(t.changeId, t.version, t.networkId, t.changeType, t.invariantPresent, t.tsid, t.onid);
            }
            t.notified = true;
            m_engineeringMessageSent = false;
        } else if (m_lockSeen && now >= t.engineeringStartTime.cTime32() && !m_locked) {
            if (t.invariantPresent) {
                // States 1 to 6 mean a search is under way, so a second tracker in the same
                // situation does not replace its target.
                if (m_findState < 1 || m_findState > 6) {
                    m_findState = 3;
                    m_findTsid = t.tsid;
                    m_findOnid = t.onid;
                }
            } else if (!m_engineeringMessageSent) {
                announce(t);
                m_engineeringMessageSent = true;
            }
        } else if (!m_lockSeen && t.changeType != messageOnly && (earliest == nullptr || t.scanTime < earliest->scanTime)) {
            earliest = &t;
        }
    }

    // State 0 is the start, 2 a search without any lock so far, 3 a requested search for an
    // invariant stream, 6 the wait for lock after it and 7 the end. A request made in the loop
    // above moves from 3 to 6 in the same check, and 7 can be left only through a new request.
    switch (m_findState) {
        case 0:
            // The change type picks a bit of the mask: type 9 shifts 0xff04 to 0x7f, whose lowest
            // bit is set, while type 3 gives 0x1fe0 and starts no search.
            if (!m_lockSeen && earliest != nullptr && ((FIND_TRANSPORT_STREAM_TYPES >> earliest->changeType) & 1u) != 0) {
                if (m_listener != nullptr) m_listener->findTransportStream(earliest->invariantPresent, earliest->tsid, earliest->onid, true);
                m_findState = 2;
                m_findStartTime = nowTime;
            }
            break;
        case 2:
            // The search ends at the first lock, or after 11 seconds if the earliest change names
            // an invariant stream. Without such a stream it goes on until lock.
            if (m_lockSeen || (earliest != nullptr && earliest->invariantPresent && now >= m_findStartTime.cTime32() + INVARIANT_SEARCH_SECONDS)) {
                if (m_listener != nullptr) m_listener->findTransportStream(false, 0, 0, false);
                m_findState = 7;
            }
            break;
        case 3:
            if (m_listener != nullptr) m_listener->findTransportStream(true, m_findTsid, m_findOnid, true);
            m_findState = 6;
            break;
        case 6:
            if (m_locked) m_findState = 7;
            break;
        default:
            break;
    }

    bool changed = false;
    for (ChangeTracker& t : m_trackers) {
        if (!t.inUse() || t.scanTime <= m_lastScanTime) continue;
        const int before = t.announcementState;
        const bool announceNow = runRules(t, now);
        if (t.announcementState != before) changed = true;
        if (announceNow) announce(t);
    }
    // Stages are saved when they move, announced or not, so a restart does not repeat
    // announcements already made.
    if (changed) saveLocked();
}

// ---- Storage ----

bool NetworkChangeManagerAdapter::saveNetworkChanges() {
    ZidadMutexLock lock(m_mutex);
    return saveLocked();
}

bool NetworkChangeManagerAdapter::loadNetworkChanges() {
    ZidadMutexLock lock(m_mutex);
    return loadLocked();
}

void NetworkChangeManagerAdapter::loadLastScanTime() {
    unsigned char bytes[4];
    // A failed read leaves the last scan time as it was.
    if (m_storage.read(TABLE, LAST_SCAN_KEY, 0, sizeof bytes, bytes)) m_lastScanTime = DateTime(get32(bytes));
}

// Writes the fixed-size block of all trackers, free ones included, and one text entry for each
// tracker with a message id. A failed write does not stop the rest, but the result is then false.
bool NetworkChangeManagerAdapter::saveLocked() {
    std::vector<unsigned char> records(RECORDS_SIZE, 0);
    bool ok = true;
    for (unsigned i = 0; i < TRACKERS; ++i) {
        const ChangeTracker& t = m_trackers[i];
        unsigned char* p = &records[i * RECORD_SIZE];
        put32(p + 0, static_cast<uint32_t>(t.changeType));
        put32(p + 4, t.scanTime.cTime32());
        put32(p + 8, t.engineeringStartTime.cTime32());
        put32(p + 12, static_cast<uint32_t>(t.messageId));
        put32(p + 16, static_cast<uint32_t>(t.changeId));
        put32(p + 20, static_cast<uint32_t>(t.version));
        // One byte is written here; the three after it stay zero from the vector's initial fill,
        // which keeps the next field at offset 28.
        p[24] = t.invariantPresent ? 1 : 0;
        put32(p + 28, static_cast<uint32_t>(t.tsid));
        put32(p + 32, static_cast<uint32_t>(t.onid));
        put32(p + 36, t.languagePriority);
        put32(p + 40, static_cast<uint32_t>(t.networkId));
        put32(p + 44, static_cast<uint32_t>(t.announcementState));
        // Message id 0 means there is no text to store. Removing the entry keeps an old text from
        // staying under this tracker's key.
        if (t.messageId == 0) {
            m_storage.remove(TABLE, FIRST_MESSAGE_KEY + i);
            continue;
        }
        // A longer text keeps its first 252 bytes, cut on a character boundary.
        unsigned char message[MESSAGE_SIZE] = {};
        const unsigned length = cutUtf8(t.message, MESSAGE_TEXT_SIZE);
        put32(message + 0, static_cast<uint32_t>(t.messageId));
        put32(message + 4, static_cast<uint32_t>(t.networkId));
        put32(message + 8, length);
        std::memcpy(message + 12, t.message.byteArray(), length);
        // The write stands before ok in the expression so that it still runs after an earlier
        // failure.
        ok = m_storage.writeCompleteValue(TABLE, FIRST_MESSAGE_KEY + i, MESSAGE_SIZE, message) && ok;
    }
    return m_storage.writeCompleteValue(TABLE, RECORDS_KEY, RECORDS_SIZE, records.data()) && ok;
}

bool NetworkChangeManagerAdapter::loadLocked() {
    // Trackers are emptied before the read, so a failure leaves an empty table rather than a mix
    // of old and new.
    for (ChangeTracker& t : m_trackers) t.clear();
    std::vector<unsigned char> records(RECORDS_SIZE, 0);
    if (!m_storage.read(TABLE, RECORDS_KEY, 0, RECORDS_SIZE, records.data())) return false;
    for (unsigned i = 0; i < TRACKERS; ++i) {
        ChangeTracker& t = m_trackers[i];
        const unsigned char* p = &records[i * RECORD_SIZE];
        // The mask keeps a stored type within 0 to 15, which also keeps it in range as a shift
        // count in the announcement check.
        t.changeType = static_cast<NetworkChangeType>(get32(p + 0) & 0x0F);
        t.scanTime = DateTime(get32(p + 4));
        t.engineeringStartTime = DateTime(get32(p + 8));
        t.messageId = static_cast<int>(get32(p + 12));
        t.changeId = static_cast<int>(get32(p + 16));
        t.version = static_cast<int>(get32(p + 20));
        t.invariantPresent = p[24] != 0;
        t.tsid = static_cast<int>(get32(p + 28));
        t.onid = static_cast<int>(get32(p + 32));
        t.networkId = static_cast<int>(get32(p + 40));
        t.announcementState = static_cast<int>(get32(p + 44));
        // This text remains when the message id is 0 or the stored text cannot be read.
        t.message = NO_INFORMATION;
        if (t.messageId == 0) continue;
        unsigned char message[MESSAGE_SIZE];
        if (!m_storage.read(TABLE, FIRST_MESSAGE_KEY + i, 0, MESSAGE_SIZE, message)) continue;
        // Any length that saving can write (up to 252 bytes) comes back.
        const unsigned length = get32(message + 8);
        // A stored length above the limit gives an empty text instead of a read past the end of
        // the buffer.
        t.message = length <= MESSAGE_TEXT_SIZE ? UString(message + 12, length) : UString();
    }
    // Of two trackers of the same network, message and invariant stream, the older version goes
    // (versions wrap at 256: a distance over 128 means the smaller one is the newer). The distance
    // is taken in 64 bits: a stored version may be any 32-bit value.
    for (unsigned i = 0; i < TRACKERS; ++i) {
        for (unsigned j = i + 1; j < TRACKERS && m_trackers[i].inUse(); ++j) {
            ChangeTracker& a = m_trackers[i];
            ChangeTracker& b = m_trackers[j];
            if (!b.inUse() || a.networkId != b.networkId || a.messageId != b.messageId || a.tsid != b.tsid || a.onid != b.onid) continue;
            long long distance = static_cast<long long>(b.version) - a.version;
            if (distance > 128) {
                a.clear();
            } else if (-distance > 128) {
                b.clear();
            } else if (b.version > a.version) {
                b.clear();
            } else {
                a.clear();
            }
        }
    }
    return true;
}
