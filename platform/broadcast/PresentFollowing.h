// The present/following EIT of a service at a given time, made from its schedule: the event
// running then (if any) and the one after it. Each section is kept within a size, leaving out
// the event's last descriptors when the whole does not fit, so that it can take the place of
// another in the same transport packet. Its version moves on whenever what it says changes.
#ifndef PLATFORM_BROADCAST_PRESENTFOLLOWING_H
#define PLATFORM_BROADCAST_PRESENTFOLLOWING_H

#include "platform/broadcast/EitSectionWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PresentFollowing {
public:
    // The most a present/following section may take when it has one packet to itself.
    enum { ONE_PACKET = 183 };

    struct Choice {
        const eitwriter::Event* present = nullptr;
        const eitwriter::Event* following = nullptr;
        unsigned version = 0;
        // The schedule's next step after the time asked for (the present event's end, or the
        // following one's start when none runs): the same choice holds from that time until
        // this one; INT64_MAX when the schedule has run out.
        int64_t until = INT64_MAX;
    };

    // events: the schedule of one service, sorted by start time.
    static Choice at(const std::vector<eitwriter::Event>& events, int64_t utc);

    // The present (section 0) and following (section 1) sections of table 0x4E (actual) or
    // 0x4F, each at most maxSize bytes; empty when a section cannot be made that small. until,
    // when given, receives the choice's until: the same sections hold from utc up to then.
    static std::vector<eitwriter::Bytes> sections(bool actual, const eitwriter::Service& service,
                                                  const std::vector<eitwriter::Event>& events, int64_t utc,
                                                  size_t maxSize = ONE_PACKET, int64_t* until = nullptr);
};

#endif
