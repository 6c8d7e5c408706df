// SimulatedBroadcast: what the antenna of the PC receives. It holds the headend (read from
// $QUOLT_ROOT/broadcast/headend.txt on first use, or from the file QUOLT_HEADEND names - the viewer's
// own broadcast, read where it lies: tools/run-receiver.sh --broadcast - or from a file a caller
// names), the delay after
// which a matching tune locks, and whether locked tuners deliver their streams at the pace of the
// broadcast or as fast as they can.
#ifndef PLATFORM_FRONTENDS_SIMULATEDBROADCAST_H
#define PLATFORM_FRONTENDS_SIMULATEDBROADCAST_H

#include "platform/frontends/BroadcastClock.h"
#include "platform/frontends/Headend.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class SimulatedBroadcast {
public:
    // Where the headend is looked for when nobody loaded one: below the root folder, unless the
    // environment's QUOLT_HEADEND names a file (outside it too).
    static const char* const DEFAULT_HEADEND_PATH;
    static std::string defaultHeadendPath();
    // The lock delay when neither the headend nor a caller gives one.
    static const unsigned DEFAULT_LOCK_DELAY_MS = 100;

    static SimulatedBroadcast& instance();

    // Reads a headend file and puts it on air in place of the previous one. A faulty file is
    // reported on the debug output (its error names the line) and leaves nothing on air.
    bool loadHeadend(const std::string& path);
    // The headend on air; loads the default one on the first call when none was loaded.
    std::shared_ptr<const Headend> headend();
    // The error of the last load, empty when it succeeded.
    std::string lastError() const;

    // The delay between the start of an acquisition and lock (or the verdict of no signal):
    // the caller's setting, else the headend's, else DEFAULT_LOCK_DELAY_MS.
    unsigned lockDelayMs();
    // Overrides the lock delay; a negative value returns to the headend's.
    void setLockDelayMs(int ms);

    // Paced (the default): each locked tuner delivers its stream at the stream's own rate.
    // Unpaced: as fast as the sink takes it.
    bool paced() const;
    void setPaced(bool paced);

    // Held (tests): every locked tuner's stream stands still, delivering nothing, and goes on
    // from where it stood once released. Lets a test set up what must be ready before a stream's
    // first packet, however long that takes on a loaded machine.
    void setHeld(bool held);

    // Held (tests): every acquisition whose verdict falls due while the hold lasts stays undecided,
    // neither locked nor without signal, and the terrestrial demodulator kit's waits for a verdict
    // do not run out meanwhile; released, each gives its verdict at its next look (a lock's stream
    // starts then). Lets a test keep a tuning attempt going for as long as it needs, however
    // loaded the machine. Drivers that wait for a lock call-back with a time-out of their own
    // (QAM, OFDM) still give up after theirs.
    void setAcquisitionsHeld(bool held);
    bool acquisitionsHeld() const;
    // Whether a verdict due at that time is held now.
    bool holdsVerdictDueAt(std::chrono::steady_clock::time_point due) const;

    // Takes the multiplexes at a frequency off air, or puts them back (tests): while off air no
    // acquisition finds them, and a demodulator locked on one loses the lock at its next look.
    void setOffAir(uint32_t frequencyKHz, bool offAir);
    // The console's "off_air" command, which does the same by hand, and "acquisition_hold on|off"
    // (setAcquisitionsHeld).
    static void registerCommands();
    bool isOnAir(const Multiplex& mux) const;

    // The broadcast clock: started at the headend's "clock=" time when it goes on air, stopped
    // while the headend on air has none. Tests hold it to drive the time.
    BroadcastClock& clock() { return m_clock; }

    // Forgets the headend and every setting (tests).
    void reset();

private:
    SimulatedBroadcast();

    mutable std::mutex m_mutex;  // guards every field below
    std::shared_ptr<const Headend> m_headend;
    bool m_loadAttempted;
    std::string m_lastError;
    int m_lockDelayOverrideMs;
    bool m_paced;
    bool m_acquisitionsHeld;
    std::chrono::steady_clock::time_point m_acquisitionsHeldSince;
    std::set<uint32_t> m_offAirKHz;
    BroadcastClock m_clock;  // has its own lock
};

#endif
