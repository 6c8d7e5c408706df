// PMTHub::PatProcessor: the PAT and PMT filters of a PMT hub and the cycle over the programmes of
// the current PAT. It assembles the PAT from sections, keeps the current, pending and old PATs,
// sets the PAT filter (excluding the current version once a PAT is complete), the standing filter
// of the priority programme and the cycle filter, each PMT filter with a 2 s timer whose id is
// the programme number. Every operation runs under the hub's lock.
#ifndef SLX_PMTHUBPATPROCESSOR_H
#define SLX_PMTHUBPATPROCESSOR_H

#include "slx/acquisition/PMTHub.h"

class PMTHub::PatProcessor {
public:
    explicit PatProcessor(PMTHub& hub);
    ~PatProcessor();

    void setHubNumber(unsigned number) { m_hubNumber = number; }

    // Offers a PAT section; the PAT that it completes becomes current. Returns the programmes of
    // the old PAT that the new one no longer lists (after a version change), for the hub to
    // remove.
    std::vector<unsigned> patSection(const RawSection& section);
    // Cancels the PAT filter, every PMT filter of the pool and both timers.
    void stop();
    // After a lock: stops, drops the pending PAT, resets the cycle and sets the PAT filter for any
    // version. The current and old PATs and the priority programme stay.
    void restart();
    // Forgets every PAT (a new multiplex).
    void forgetPats();
    // Sets the PAT filter excluding the version (-1: any version) when active.
    void setPatFilter(int excludedVersion);
    // Cancels every PMT filter and both timers, sets the priority programme's filter and starts
    // the cycle from the first programme once the priority programme's PMT has come (or its timer
    // has expired), so that the priority programme is the first to be reported.
    void startSearchForPMTs();
    // Moves the cycle to the next programme of the PAT and sets its filter.
    void next();
    // Makes the programme the priority programme (0: none).
    void prioritiseProgram(unsigned programme);
    // A PMT of the programme has been stored or confirmed.
    void newPmt(unsigned programme);
    // Whether the programme is the priority programme.
    bool isPriority(unsigned programme) const { return programme != 0 && programme == m_priorityProgramme; }
    // A PMT timer expired; returns the programme.
    unsigned pmtTimeout(unsigned programme);
    // Sets the programme the cycle is to take next (0: none).
    void setRequestedProgramme(unsigned programme) { m_requestedProgramme = programme; }

    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }
    const CountedPointerOfPAT& currentPat() const { return m_currentPat; }
    unsigned entryCount() const { return static_cast<unsigned>(m_entries.size()); }
    unsigned programmeCount() const { return m_programmeCount; }
    unsigned priorityPid() const { return m_priorityPid; }
    unsigned priorityProgramme() const { return m_priorityProgramme; }
    unsigned cycleProgramme() const { return m_cycleProgramme; }

private:
    enum TimerSlot { CYCLE_TIMER = 0, PRIORITY_TIMER = 1 };

    struct PatEntry {
        unsigned programme;
        unsigned pid;
    };

    // Sets the PMT filter of the programme on the PID, with the slot's timer; true when the pool
    // took the filter.
    bool setPmtFilter(unsigned pid, unsigned programme, TimerSlot slot);
    void cancelPmtFilter(unsigned pid, unsigned programme, TimerSlot slot);
    void cancelTimer(TimerSlot slot);
    void cancelAllPmtFilters();
    // Reads the entries of the current PAT.
    void takeEntries();

    PMTHub& m_hub;
    unsigned m_hubNumber;
    CountedPointerOfPAT m_currentPat;
    CountedPointerOfPAT m_pendingPat;
    CountedPointerOfPAT m_oldPat;
    std::vector<PatEntry> m_entries;  // of the current PAT, in PAT order
    size_t m_cursor;                  // index into m_entries; m_entries.size() is the end
    unsigned m_cyclePid;
    unsigned m_cycleProgramme;
    unsigned m_priorityPid;
    unsigned m_priorityProgramme;
    Solvane::TimerHandle* m_timers[2];
    unsigned m_requestedProgramme;
    bool m_cycleWaitsForPriority;  // the cycle starts after the priority programme's PMT
    bool m_active;
    unsigned m_programmeCount;
};

#endif
