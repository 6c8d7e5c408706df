// ClockedTables: what the broadcast clock rewrites in a multiplex's stream as it plays in a
// loop. Read once from the file: the programme schedule it carries (EIT schedule sections,
// actual and other, whose CRC holds). Then, on the packets' way out of the tuner, the time of
// every TDT and TOT becomes the clock's (the TOT's CRC made anew), and every present/following
// section that has a packet to itself is replaced by the one its service's schedule gives at
// the clock's time. Anything else, a section that is cut, spread over packets or fails its CRC,
// a service without a schedule, a present/following that would not fit, passes untouched.
// One object serves every tuner at once: what rewriting keeps, the present/following sections
// last made for each service (they hold until the schedule's next step, so a stream that
// repeats them is not made to build them anew each time), is under a lock of its own.
#ifndef PLATFORM_FRONTENDS_CLOCKEDTABLES_H
#define PLATFORM_FRONTENDS_CLOCKEDTABLES_H

#include "platform/broadcast/EitSectionWriter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

class ClockedTables {
public:
    enum { PACKET_SIZE = 188 };

    // Reads the schedule of a transport-stream file from its first packet on (at
    // firstPacketOffset); false with a reason when the file cannot be read.
    bool analyse(const std::string& path, uint64_t firstPacketOffset, std::string* error);
    // The same from packets in memory (whole packets of bytes; a cut last packet is ignored).
    void analyse(const uint8_t* bytes, size_t size);

    // Rewrites count packets for the time utc (seconds since 1970).
    void restamp(uint8_t* packets, size_t count, int64_t utc) const;

    // The schedule of a service, actual (from tables 0x50 to 0x5F) or other; null when none.
    const std::vector<eitwriter::Event>* schedule(unsigned onid, unsigned tsid, unsigned sid, bool actual) const;
    size_t serviceCount() const { return m_schedules.size(); }

private:
    using Key = std::tuple<unsigned, unsigned, unsigned, bool>;  // onid, tsid, sid, actual

    // The present/following sections made for one service at from, in room bytes each; they
    // hold up to until.
    struct Made {
        int64_t from = 0;
        int64_t until = 0;
        size_t room = 0;
        std::vector<eitwriter::Bytes> sections;
    };
    // The sections made so far, by service. A copy of the tables starts with none.
    struct MadeSections {
        MadeSections() = default;
        MadeSections(const MadeSections&) {}
        MadeSections& operator=(const MadeSections&) {
            std::lock_guard<std::mutex> lock(mutex);
            made.clear();
            return *this;
        }
        std::mutex mutex;  // guards made
        std::map<Key, Made> made;
    };

    void restampTime(uint8_t* section, size_t room, int64_t utc) const;
    void restampPresentFollowing(uint8_t* section, size_t room, int64_t utc) const;

    std::map<Key, std::vector<eitwriter::Event>> m_schedules;
    mutable MadeSections m_made;
};

#endif
