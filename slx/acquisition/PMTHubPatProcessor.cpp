#include "slx/acquisition/PMTHubPatProcessor.h"

#include "slx/tables/RawSection.h"
#include "utilities/NeverFail.h"

namespace {

const int kAny = -1;
const unsigned kPatPid = 0;
const int kPatTableId = 0x00;
const int kPmtTableId = 0x02;

}  // namespace

PMTHub::PatProcessor::PatProcessor(PMTHub& hub)
    : m_hub(hub),
      m_hubNumber(0),
      m_cursor(0),
      m_cyclePid(NO_PID),
      m_cycleProgramme(0),
      m_priorityPid(NO_PID),
      m_priorityProgramme(0),
      m_timers{nullptr, nullptr},
      m_requestedProgramme(0),
      m_cycleWaitsForPriority(false),
      m_active(true),
      m_programmeCount(0) {}

PMTHub::PatProcessor::~PatProcessor() {
    cancelTimer(CYCLE_TIMER);
    cancelTimer(PRIORITY_TIMER);
}

// Reads (programme, PMT PID) of every entry of the current PAT, the network entry included.
void PMTHub::PatProcessor::takeEntries() {
    m_entries.clear();
    m_programmeCount = 0;
    if (m_currentPat.isNull()) return;
    for (PATSubtableConstIterator it = m_currentPat->begin(); it != m_currentPat->end(); ++it) {
        m_entries.push_back(PatEntry{it.programNo(), it.pmtPid()});
        if (it.programNo() != 0) ++m_programmeCount;
    }
    m_cursor = m_entries.size();
}

std::vector<unsigned> PMTHub::PatProcessor::patSection(const RawSection& section) {
    std::vector<unsigned> removed;
    bool versionChanged = false;
    if (!m_pendingPat.isNull()) {
        if (m_pendingPat->version() != section.version() || m_pendingPat->lastSectionNo() != section.lastSectionNo()) {
            versionChanged = true;
            if (!m_currentPat.isNull()) m_oldPat = m_currentPat;
        }
    }
    if (m_pendingPat.isNull() || versionChanged) {
        m_pendingPat = CountedPointerOfPAT(new (quolt::neverFail) PAT(PAT::transportStreamId(section)));
    }
    if (m_pendingPat->insert(section) && m_pendingPat->isComplete()) {
        m_currentPat = m_pendingPat;
        takeEntries();
        m_hub.m_tsid = m_currentPat->transportStreamId();
        for (const PatEntry& e : m_entries) {
            if (e.programme != 0 && m_hub.findEntry(m_hub.m_currentAddress, e.programme) == nullptr) {
                m_hub.insertEntry(m_hub.m_currentAddress, e.programme);
            }
        }
        setPatFilter(static_cast<int>(m_currentPat->version()));
        startSearchForPMTs();
    }
    if (versionChanged && !m_oldPat.isNull() && !m_currentPat.isNull()) {
        for (PATSubtableConstIterator old = m_oldPat->begin(); old != m_oldPat->end(); ++old) {
            unsigned programme = old.programNo();
            bool listed = false;
            for (const PatEntry& e : m_entries) {
                if (e.programme == programme) listed = true;
            }
            if (!listed) removed.push_back(programme);
        }
    }
    return removed;
}

void PMTHub::PatProcessor::cancelTimer(TimerSlot slot) {
    Solvane::cancelTimer(m_timers[slot]);
    m_timers[slot] = nullptr;
}

void PMTHub::PatProcessor::cancelAllPmtFilters() { m_hub.m_pool.cancelFilter(kAny, kPmtTableId, kAny); }

void PMTHub::PatProcessor::stop() {
    m_hub.m_pool.cancelFilter(kPatPid, kPatTableId, kAny);
    cancelAllPmtFilters();
    cancelTimer(CYCLE_TIMER);
    cancelTimer(PRIORITY_TIMER);
}

void PMTHub::PatProcessor::restart() {
    stop();
    m_pendingPat.reset();
    m_cyclePid = NO_PID;
    m_cycleProgramme = 0;
    setPatFilter(kAny);
}

void PMTHub::PatProcessor::forgetPats() {
    m_currentPat.reset();
    m_oldPat.reset();
    m_pendingPat.reset();
    m_entries.clear();
    m_cursor = 0;
    m_programmeCount = 0;
    m_hub.m_tsid = NO_TRANSPORT_STREAM_ID;
}

void PMTHub::PatProcessor::setPatFilter(int excludedVersion) {
    m_hub.m_pool.cancelFilter(kPatPid, kPatTableId, kAny);
    if (m_active) m_hub.m_pool.setupFilter(kPatPid, kPatTableId, kAny, excludedVersion);
}

// Sets the PMT filter of a programme: excluding the cached version when the programme's entry is
// current, otherwise accepting any version and marking the entry as awaiting its PMT. A filter
// that is set gets the slot's 2 s timer. The cycle's timer runs also when the pool refuses the
// filter, so that the cycle moves on from a programme it cannot filter.
bool PMTHub::PatProcessor::setPmtFilter(unsigned pid, unsigned programme, TimerSlot slot) {
    MapEntry* entry = m_hub.findEntry(programme);
    int excluded = kAny;
    if (isCurrent(entry)) {
        unsigned version = entry->pmt->version();
        if (version != NO_VERSION) excluded = static_cast<int>(version);
    } else if (entry != nullptr) {
        entry->awaiting = true;
    }
    bool set = m_hub.m_pool.setupFilter(static_cast<int>(pid), kPmtTableId, static_cast<int>(programme), excluded);
    if (!set && slot != CYCLE_TIMER) return false;
    cancelTimer(slot);
    int delay = m_hub.m_pmtTimeoutMs.load();
    m_timers[slot] = Solvane::setTimer(m_hub, delay, static_cast<int>(programme), false);
    m_hub.noteTimer(TimerRecord::ARMED, programme, delay, slot == PRIORITY_TIMER);
    return set;
}

void PMTHub::PatProcessor::cancelPmtFilter(unsigned pid, unsigned programme, TimerSlot slot) {
    m_hub.m_pool.cancelFilter(static_cast<int>(pid), kPmtTableId, static_cast<int>(programme));
    cancelTimer(slot);
}

void PMTHub::PatProcessor::startSearchForPMTs() {
    if (m_currentPat.isNull()) return;
    cancelAllPmtFilters();
    cancelTimer(CYCLE_TIMER);
    cancelTimer(PRIORITY_TIMER);
    bool prioritySet = false;
    if (!m_entries.empty() && m_priorityProgramme != 0) {
        for (const PatEntry& e : m_entries) {
            if (e.programme == m_priorityProgramme) {
                m_priorityPid = e.pid;
                if (m_active) prioritySet = setPmtFilter(m_priorityPid, m_priorityProgramme, PRIORITY_TIMER);
                break;
            }
        }
    }
    m_cycleProgramme = 0;
    m_cyclePid = NO_PID;
    m_cursor = m_entries.size();
    m_cycleWaitsForPriority = prioritySet;
    if (!m_cycleWaitsForPriority) next();
}

// Moves the cycle on: from the cursor through the PAT in order (wrapping from the end to the
// first entry), passing over the network entry and the priority programme, to the first other
// programme, or to the requested one when a programme was requested. Each entry is looked at
// once; the programme the cycle is on comes last.
void PMTHub::PatProcessor::next() {
    if (m_currentPat.isNull()) return;
    m_cycleWaitsForPriority = false;
    if (m_cyclePid < NO_PID && m_cycleProgramme != m_priorityProgramme) cancelPmtFilter(m_cyclePid, m_cycleProgramme, CYCLE_TIMER);
    const size_t count = m_entries.size();
    bool chosen = false;
    for (size_t steps = 0; steps < count && !chosen;) {
        m_cursor = m_cursor >= count ? 0 : m_cursor + 1;
        if (m_cursor >= count) continue;  // the end is no entry
        ++steps;
        const PatEntry& e = m_entries[m_cursor];
        if (e.programme == 0 || e.programme == m_priorityProgramme) continue;
        if (m_requestedProgramme == 0 || e.programme == m_requestedProgramme) chosen = true;
    }
    if (!m_active || !chosen) return;
    m_cyclePid = m_entries[m_cursor].pid;
    m_cycleProgramme = m_entries[m_cursor].programme;
    setPmtFilter(m_cyclePid, m_cycleProgramme, CYCLE_TIMER);
    m_requestedProgramme = 0;
}

void PMTHub::PatProcessor::prioritiseProgram(unsigned programme) {
    if (m_priorityPid < NO_PID) {
        cancelPmtFilter(m_priorityPid, m_priorityProgramme, PRIORITY_TIMER);
    } else {
        cancelTimer(PRIORITY_TIMER);
    }
    m_priorityProgramme = programme;
    m_priorityPid = NO_PID;
    if (programme != 0) startSearchForPMTs();
}

void PMTHub::PatProcessor::newPmt(unsigned programme) {
    if (m_currentPat.isNull()) return;
    if (programme == m_priorityProgramme && m_priorityPid < NO_PID) {
        cancelPmtFilter(m_priorityPid, m_priorityProgramme, PRIORITY_TIMER);
        setPmtFilter(m_priorityPid, m_priorityProgramme, PRIORITY_TIMER);
        if (m_cycleWaitsForPriority) next();
    } else if (programme == m_cycleProgramme) {
        next();
    }
}

// A PMT timer expired. The programme's PMT is missing when it was awaited. The cycle waiting for
// the priority programme's PMT starts without it. When the cycle is on
// the programme it moves on: with a priority programme its filter is set afresh with the cycle's
// next one; without, the cycle moves on all the same, so that one missing PMT holds up no other
// programme (the programme comes round again in the next pass).
unsigned PMTHub::PatProcessor::pmtTimeout(unsigned programme) {
    MapEntry* entry = m_hub.findEntry(programme);
    if (entry != nullptr && entry->awaiting) {
        entry->awaiting = false;
        entry->kept = false;
        entry->state = PMT_MISSING;
    }
    if (programme == m_priorityProgramme && m_cycleWaitsForPriority) {
        next();
    } else if (programme == m_cycleProgramme && m_cyclePid < NO_PID) {
        if (m_priorityPid < NO_PID) {
            cancelAllPmtFilters();
            cancelTimer(CYCLE_TIMER);
            cancelTimer(PRIORITY_TIMER);
            if (m_active) setPmtFilter(m_priorityPid, m_priorityProgramme, PRIORITY_TIMER);
        }
        next();
    }
    return programme;
}
