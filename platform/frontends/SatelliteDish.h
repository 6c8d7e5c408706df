// SatelliteDish: the dish of the simulated broadcast as the board's satellite inputs reach it, one
// cable (SatelliteFeed) per input, and the log of everything put on the cables: each byte written
// to an LNB supply controller, each DiSEqC message and tone burst (also those the controller did
// not let onto the cable). Tests read the log.
#ifndef PLATFORM_FRONTENDS_SATELLITEDISH_H
#define PLATFORM_FRONTENDS_SATELLITEDISH_H

#include "platform/frontends/SatelliteFeed.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SatelliteDish {
public:
    enum { FEEDS = 2 };

    // One entry of the log: the feed and what happened on it, as
    //   "lnb 6C"                  a control byte written to the feed's LNB supply controller
    //   "diseqc E0 10 38 F4"      a DiSEqC message on the cable
    //   "burst A", "burst B"      a tone burst on the cable
    //   "diseqc E0 10 38 F4 blocked", "burst A blocked"
    //                             sent by a demodulator while the controller's supply was off
    //                             or its tone not gated by the demodulator
    struct LogEntry {
        unsigned feed;
        std::string text;
    };

    SatelliteDish();

    SatelliteFeed& feed(unsigned number);

    // Adds an entry (the models; tests may add their own marks).
    void log(unsigned feed, const std::string& text);
    // The entries since the last call, oldest first.
    std::vector<LogEntry> takeLog();
    // The texts of one feed's entries since the last call (the other feeds' entries are dropped).
    std::vector<std::string> takeLog(unsigned feed);

    // Every feed to its power-on state, the log emptied.
    void hardwareReset();

    // The bytes of a message as the log writes them ("E0 10 38 F4").
    static std::string hex(const uint8_t* bytes, size_t count);

private:
    std::unique_ptr<SatelliteFeed> m_feeds[FEEDS];

    std::mutex m_mutex;  // guards m_log
    std::vector<LogEntry> m_log;
};

#endif
