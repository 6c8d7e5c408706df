#include "slx/guide/StandardEITEventTrimStrategy.h"

#include "slx/guide/AnyEITEventParseStrategy.h"
#include "slx/guide/AnyEITEventWindowServer.h"
#include "slx/guide/AnyEITNowNextEventBank.h"
#include "slx/guide/AnyEITScheduleEventBank.h"
#include "slx/guide/AnyEITTimerManager.h"

#include <new>

namespace {
unsigned slotOf(unsigned t) { return t / StandardEITEventTrimStrategy::SLICE_SECONDS; }
unsigned slicesFor(unsigned seconds) {
    return seconds / StandardEITEventTrimStrategy::SLICE_SECONDS + (seconds % StandardEITEventTrimStrategy::SLICE_SECONDS != 0);
}
}  // namespace

StandardEITEventTrimStrategy::StandardEITEventTrimStrategy(AnyEITTimerManager& timers)
    : m_prioritisedCount(0),
      m_schedule(nullptr),
      m_nowNext(nullptr),
      m_windows(nullptr),
      m_parse(nullptr),
      m_timers(timers),
      m_initialised(false),
      m_restartTimer(false),
      m_memoryLimit(0),
      m_workBuffer(nullptr) {
    m_completeRange.makeInfinite();
}

StandardEITEventTrimStrategy::~StandardEITEventTrimStrategy() { delete[] m_workBuffer; }

bool StandardEITEventTrimStrategy::initialise(AnyEITNowNextEventBank& nowNext, AnyEITScheduleEventBank& schedule,
                                              const AnyEITEventParseStrategy& parse, AnyEITEventWindowServer& windows, unsigned memoryLimit) {
    m_workBuffer = new (std::nothrow) unsigned char[WORK_BUFFER];
    if (m_workBuffer == nullptr) return false;
    m_nowNext = &nowNext;
    m_schedule = &schedule;
    m_parse = &parse;
    m_windows = &windows;
    m_memoryLimit = memoryLimit;
    m_initialised = true;
    startTimer();
    return true;
}

void StandardEITEventTrimStrategy::startTimer() {
    m_restartTimer = !m_timers.setTimer(this, AnyEITTimerManager::TRIM_TIMER, UPDATE_MS);
}

template <class F>
void StandardEITEventTrimStrategy::forEachService(F f) const {
    ServiceWindowConstIterator it = m_windows->completeServiceWindow().iterator();
    while (it.hasNext()) {
        int index = it.next()->index;
        if (index >= 0) f(static_cast<unsigned>(index));
    }
}

void StandardEITEventTrimStrategy::timeout(int id) {
    if (id != AnyEITTimerManager::TRIM_TIMER || !m_initialised) return;
    updateCompleteTimeWindow();
    updatePrioritisedTimeWindow();
    startTimer();
}

void StandardEITEventTrimStrategy::updateCompleteTimeWindow() {
    EITEventTimeRange range = m_windows->completeTimeWindow();
    if (slotOf(range.cStartTime()) == slotOf(m_completeRange.cStartTime()) &&
        slotOf(range.cEndTime()) == slotOf(m_completeRange.cEndTime())) {
        return;
    }
    m_completeRange = range;
    unsigned count = range.isEmpty() ? 0 : slicesFor(range.duration());
    if (count != m_slices.size()) m_slices.assign(count, TrimAtom());
    unsigned s = range.cStartTime() - range.cStartTime() % SLICE_SECONDS;
    for (unsigned i = 0; i < count; ++i) {
        m_slices[i].setTimeRange(EITEventTimeRange(s + SLICE_SECONDS * i, s + SLICE_SECONDS * (i + 1)));
    }
    EITEventTimeRange before(0, range.cStartTime()), after(range.cEndTime(), EITEventTimeRange::INFINITE_END);
    forEachService([&](unsigned index) {
        m_schedule->removeEventsBetween(index, before, EITEventTimeRange::INCLUDES);
        m_schedule->removeEventsBetween(index, after, EITEventTimeRange::INCLUDES);
    });
    m_prioritisedRange.clear();
    m_prioritisedCount = 0;
}

void StandardEITEventTrimStrategy::updatePrioritisedTimeWindow() {
    unsigned n = slicesFor(m_windows->prioritisedInitialRange());
    EITEventTimeRange grown = m_windows->prioritisedTimeWindow();
    if (!grown.isEmpty()) grown.grow(static_cast<int>(SLICE_SECONDS));
    if (m_slices.empty() || (grown == m_prioritisedRange && n == m_prioritisedCount)) return;
    for (unsigned i = 0; i < m_slices.size(); ++i) {
        m_slices[i].setPrioritised(i < n || m_slices[i].timeRange().intersectsWith(grown));
    }
    m_prioritisedRange = grown;
    m_prioritisedCount = n;
}

EventState StandardEITEventTrimStrategy::queryEventRequired(const EITEventKey& key, const ServiceIdentifier&, bool presentFollowing) {
    if (presentFollowing) return EVENT_FULL;
    if (m_slices.empty()) return m_completeRange.isInfinite() ? EVENT_FULL : EVENT_NOT_WANTED;
    int best = -1;
    bool met = false;
    for (size_t i = m_slices.size(); i-- > 0;) {
        if (m_slices[i].timeRange().intersectsWith(key.timeRange())) {
            met = true;
            if (m_slices[i].state() > best) best = m_slices[i].state();
        } else if (met) {
            break;
        }
    }
    return best < 0 ? EVENT_NOT_WANTED : static_cast<EventState>(best);
}

bool StandardEITEventTrimStrategy::roomNeeded(unsigned bytes) const {
    unsigned long long held = static_cast<unsigned long long>(m_schedule->size()) + m_nowNext->size() + bytes;
    return m_memoryLimit < held;
}

// Full events of the slice are parsed again from their own lists into the basic form, in place.
void StandardEITEventTrimStrategy::demote(const TrimAtom& slice) {
    forEachService([&](unsigned index) {
        EITEventRecordListIterator run;
        if (!m_schedule->findEventsToEdit(index, slice.timeRange(), run)) return;
        while (EITEventRecord* record = run.next()) {
            if (record->state() != EVENT_FULL || record->descriptors().isEmpty()) continue;
            EITEventParseParams params(EVENT_BASIC, record->languageCode(), false, 0);
            unsigned length = m_parse->parseEventDescriptors(record->descriptors(), m_workBuffer, params);
            if (length == 0) continue;
            EITEventKey key = record->key();
            if (record->copyDescriptorList(m_workBuffer)) {
                key.setState(EVENT_BASIC);
                record->replaceKey(key);
            } else {
                key.setState(EVENT_NOT_WANTED);
                record->replaceKey(key);
            }
        }
        m_schedule->commitEdits();
    });
}

void StandardEITEventTrimStrategy::clearSlice(const TrimAtom& slice) {
    forEachService([&](unsigned index) { m_schedule->removeEventsBetween(index, slice.timeRange(), EITEventTimeRange::INTERSECTS); });
}

bool StandardEITEventTrimStrategy::trim(unsigned bytes) {
    if (!m_initialised) return false;
    if (m_restartTimer) startTimer();
    if (!roomNeeded(bytes)) return true;
    if (m_completeRange.isInfinite()) return false;
    for (size_t i = m_slices.size(); i-- > 0;) {
        if (!m_slices[i].canDemote()) continue;
        demote(m_slices[i]);
        m_slices[i].demoted();
        if (!roomNeeded(bytes)) return true;
    }
    for (size_t i = m_slices.size(); i-- > 0;) {
        if (!m_slices[i].canClear()) continue;
        clearSlice(m_slices[i]);
        m_slices[i].cleared();
        if (!roomNeeded(bytes)) return true;
    }
    return false;
}

bool StandardEITEventTrimStrategy::changeMemoryLimit(unsigned limit) {
    if (limit >= m_memoryLimit) {
        m_memoryLimit = limit;
        return true;
    }
    bool trimmed = trim(m_memoryLimit - limit);
    m_memoryLimit = limit;
    return trimmed;
}

void StandardEITEventTrimStrategy::notifyCacheCleared() {
    for (TrimAtom& slice : m_slices) slice.resetState();
}
