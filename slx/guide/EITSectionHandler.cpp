/*
 * Walks the event entries of one section and stores each wanted one, either as a new record or as
 * a new key on the record already held. handle makes the checks on the section and on each entry
 * and clears a schedule segment whose version has changed; storeEvent then has the descriptors
 * parsed into one work buffer that is overwritten for each entry. initialise must succeed first,
 * since handle returns false until then.
 */
#include "slx/guide/EITSectionHandler.h"

#include "slx/guide/AnyEITEventParseStrategy.h"
#include "slx/guide/AnyEITEventReplacementStrategy.h"
#include "slx/guide/AnyEITEventTrimStrategy.h"
#include "slx/guide/AnyEITEventWindowServer.h"
#include "slx/guide/AnyEITNowNextEventBank.h"
#include "slx/guide/AnyEITScheduleEventBank.h"
#include "slx/guide/AnyEITTuneStrategy.h"
#include "slx/guide/RawEITSection.h"

#include <new>

EITSectionHandler::EITSectionHandler(AnyEITUsageRules* usageRules)
    : m_parse(nullptr),
      m_replacement(nullptr),
      m_trim(nullptr),
      m_tune(nullptr),
      m_windows(nullptr),
      m_nowNext(nullptr),
      m_schedule(nullptr),
      m_country(0),
      m_initialised(false),
      m_workBuffer(nullptr),
      m_usageRules(usageRules) {}

// Only the work buffer is owned here. The strategies, the window server and the banks are borrowed
// and must outlive the last call of handle.
EITSectionHandler::~EITSectionHandler() { delete[] m_workBuffer; }

bool EITSectionHandler::initialise(AnyEITEventParseStrategy& parse, AnyEITEventReplacementStrategy& replacement, AnyEITEventTrimStrategy& trim,
                                   AnyEITTuneStrategy* tune, AnyEITEventWindowServer& windows, AnyEITNowNextEventBank& nowNext,
                                   AnyEITScheduleEventBank& schedule) {
    if (m_usageRules != nullptr) return false;
    if (m_workBuffer == nullptr) m_workBuffer = new (std::nothrow) unsigned char[WORK_BUFFER];
    if (m_workBuffer == nullptr) return false;
    m_parse = &parse;
    m_replacement = &replacement;
    m_trim = &trim;
    m_tune = tune;
    m_windows = &windows;
    m_nowNext = &nowNext;
    m_schedule = &schedule;
    m_initialised = true;
    return true;
}

void EITSectionHandler::setCountry(CountryCode country) {
    m_country = country;
    m_language = CountryIF::getMainLanguage(country);
}

bool EITSectionHandler::handle(const RawEITSection& section, EITEventTimeRange& changed) {
    if (!m_initialised) return false;
    ServiceIdentifier service(section.originalNetworkId(), section.transportStreamId(), section.serviceId(), 0);
    int index = m_windows->completeServiceWindow().serviceIndex(service);
    // A service outside the complete window has no index in the banks, so its section is dropped
    // whole.
    if (index < 0) return false;
    bool presentFollowing = section.isNowNext();
    bool actual = section.isActual();
    CountryCode country;
    // A network id without a known country leaves the previous country in place for the parse
    // parameters.
    if (CountryIF::getCountryUsingOriginalNetworkId(section.originalNetworkId(), country)) m_country = country;
    unsigned char version = static_cast<unsigned char>(section.version());
    unsigned segment = section.segmentNumber();
    bool stored = false;
    bool first = true;
    for (EITSectionConstIterator entry = section.begin(); entry != section.end(); ++entry, first = false) {
        // An invalid entry ends the section; what was stored before it stays stored and is
        // reported, so the hub's clients hear of it.
        if (!entry.isValid()) break;
        EITEventTimeRange range = entry.timeRange();
        // Unlike an invalid entry, one without descriptors or without duration is merely passed
        // over; the entries after it are still read.
        if (entry.isEmpty() || range.isEmpty()) continue;
        EITEventKey key(entry.id(), range, version, actual);
        EventState state = m_trim->queryEventRequired(key, service, presentFollowing);
        if (state == EVENT_NOT_WANTED) continue;
        key.setState(state);
        key.setLanguageCode(m_language);
        key.setRunningStatus(entry.runningStatus());
        key.setScrambled(entry.hasScrambledComponents());
        // Present/following events are found by segment number, whatever their times; schedule
        // events by any overlap with the new time range.
        const EITEventRecord* existing = presentFollowing ? m_nowNext->getEvent(static_cast<unsigned>(index), segment)
                                                          : m_schedule->findEvent(static_cast<unsigned>(index), key, EITEventKey::INTERSECTING_RANGE, false);
        if (existing != nullptr) {
            if (!m_replacement->isReplaceable(*existing, key, presentFollowing)) continue;
            // Only the section's first entry may clear the segment. A later one would also remove
            // the events that this section has just stored.
            if (existing->version() != key.version() && !presentFollowing && first) {
                // With a start of 100000 and segment 9, the day starts at 86400 and the segment at
                // 86400 + 1 * 10800 = 97200, so 97200 to 108000 is cleared.
                unsigned dayStart = range.cStartTime() - range.cStartTime() % SECONDS_PER_DAY;
                unsigned segmentStart = dayStart + (segment % 8) * SEGMENT_SECONDS;
                m_schedule->removeEventsBetween(static_cast<unsigned>(index), EITEventTimeRange(segmentStart, segmentStart + SEGMENT_SECONDS),
                                                EITEventTimeRange::INCLUDES);
                // The removal may have deleted the record, so the pointer must not reach
                // storeEvent.
                existing = nullptr;
            }
        }
        if (!storeEvent(existing, entry, key, static_cast<unsigned>(index), presentFollowing, segment)) continue;
        if (m_tune != nullptr) m_tune->eventReceived(service, range, presentFollowing);
        changed.mergeWith(range);
        stored = true;
    }
    return stored;
}

bool EITSectionHandler::storeEvent(const EITEventRecord* existing, const EITSectionConstIterator& entry, const EITEventKey& key, unsigned index,
                                   bool presentFollowing, unsigned segment) {
    EITEventParseParams params(key.state(), m_language, presentFollowing, m_country);
    unsigned length = m_parse->parseEventDescriptors(entry.descriptors(), m_workBuffer, params);
    // Two bytes are just the header of the descriptor loop: nothing was picked, so there is
    // nothing to store.
    if (length <= 2) return false;
    EITEventDescriptorList parsed(m_workBuffer);
    // With the same times and descriptors a new key is enough, which saves an allocation. If the
    // bank refuses the key, the event is stored in full below.
    if (existing != nullptr && existing->timeRange() == key.timeRange() && existing->descriptors().isSameAs(parsed)) {
        bool replaced = presentFollowing ? m_nowNext->replaceEventKey(index, segment, key) : m_schedule->replaceEventKey(index, key);
        if (replaced) return true;
    }
    // Room is made only after the last use of existing, which the trimming might remove.
    if (!m_trim->trim(EITEventRecord::size(length))) return false;
    EITEventRecord* record = new (std::nothrow) EITEventRecord(key);
    if (record == nullptr) return false;
    // No bank has the record yet, so a failed copy must delete it here.
    if (!record->copyDescriptorList(m_workBuffer, params)) {
        delete record;
        return false;
    }
    // The banks take the record over whether they store it or not.
    return presentFollowing ? m_nowNext->storeEvent(index, segment, *record) : m_schedule->storeEvent(index, *record);
}
