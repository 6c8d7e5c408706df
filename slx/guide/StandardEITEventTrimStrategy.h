// StandardEITEventTrimStrategy: keeps the EIT cache within its memory limit. It cuts the complete
// time window into six-hour slices (the first ones, and those near the viewer's guide window,
// prioritised), says in which form a new event is wanted (the highest state among the slices it
// falls in; p/f events always full), and, when a store needs room, first demotes the full events
// of the latest non-prioritised slice to basic form, then deletes events, again from the latest
// slice, never touching prioritised slices. Its timer (id 0, every 2 s) follows the windows as
// they move and drops schedule events that fell out of the complete time window.
#ifndef SLX_STANDARDEITEVENTTRIMSTRATEGY_H
#define SLX_STANDARDEITEVENTTRIMSTRATEGY_H

#include "slx/guide/AnyEITEventTrimStrategy.h"
#include "slx/guide/AnyEITTimeoutHandler.h"
#include "slx/guide/EITEventTimeRange.h"

#include <vector>

class AnyEITTimerManager;

class StandardEITEventTrimStrategy : public AnyEITEventTrimStrategy, public AnyEITTimeoutHandler {
public:
    enum : unsigned { SLICE_SECONDS = 21600, UPDATE_MS = 2000, WORK_BUFFER = 4096 };

    class TrimAtom {
    public:
        enum { CLEARED = 0, DEMOTED = 1, FULL = 2 };
        void setTimeRange(const EITEventTimeRange& range) { m_range = range; }
        const EITEventTimeRange& timeRange() const { return m_range; }
        void setPrioritised(bool prioritised) {
            m_prioritised = prioritised;
            if (prioritised) m_state = FULL;
        }
        void resetState() { m_state = FULL; }
        bool isPrioritised() const { return m_prioritised; }
        bool canDemote() const { return !m_prioritised && m_state == FULL; }
        bool canClear() const { return !m_prioritised && m_state != CLEARED; }
        int state() const { return m_state; }
        void demoted() { m_state = DEMOTED; }
        void cleared() { m_state = CLEARED; }

    private:
        bool m_prioritised = false;
        int m_state = FULL;
        EITEventTimeRange m_range;
    };

    explicit StandardEITEventTrimStrategy(AnyEITTimerManager& timers);
    ~StandardEITEventTrimStrategy() override;

    bool initialise(AnyEITNowNextEventBank& nowNext, AnyEITScheduleEventBank& schedule, const AnyEITEventParseStrategy& parse,
                    AnyEITEventWindowServer& windows, unsigned memoryLimit) override;
    bool changeMemoryLimit(unsigned bytes) override;
    bool trim(unsigned bytesNeeded) override;
    void notifyCacheCleared() override;
    EventState queryEventRequired(const EITEventKey& key, const ServiceIdentifier& service, bool presentFollowing) override;
    void timeout(int id) override;

    // For tests and diagnostics.
    const std::vector<TrimAtom>& slices() const { return m_slices; }
    unsigned memoryLimit() const { return m_memoryLimit; }

private:
    StandardEITEventTrimStrategy(const StandardEITEventTrimStrategy&) = delete;
    StandardEITEventTrimStrategy& operator=(const StandardEITEventTrimStrategy&) = delete;

    void updateCompleteTimeWindow();
    void updatePrioritisedTimeWindow();
    bool roomNeeded(unsigned bytes) const;
    void demote(const TrimAtom& slice);
    void clearSlice(const TrimAtom& slice);
    void startTimer();
    template <class F>
    void forEachService(F f) const;

    std::vector<TrimAtom> m_slices;
    EITEventTimeRange m_completeRange;
    EITEventTimeRange m_prioritisedRange;
    unsigned m_prioritisedCount;
    AnyEITScheduleEventBank* m_schedule;
    AnyEITNowNextEventBank* m_nowNext;
    AnyEITEventWindowServer* m_windows;
    const AnyEITEventParseStrategy* m_parse;
    AnyEITTimerManager& m_timers;
    bool m_initialised;
    bool m_restartTimer;
    unsigned m_memoryLimit;
    unsigned char* m_workBuffer;
};

#endif
