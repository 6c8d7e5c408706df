// The search schedule: a multiplex of TV and radio services with a known eight-day schedule for
// the programme guide search (make-demo-si --search-schedule): names that hold a word in several
// letter cases and inside other words, a genre per event (content nibbles), services whose events
// start together (ties by service name), and revised events that overlap the one before them on
// the same service. Its broadcast (make-demo-si --search-schedule) carries these events in the
// EIT schedule of its services; the description it writes beside it is what the search's
// reference reads.
#ifndef TOOLS_DEMOBROADCAST_DEMOSEARCHSCHEDULE_H
#define TOOLS_DEMOBROADCAST_DEMOSEARCHSCHEDULE_H

#include "platform/broadcast/EitSectionWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demobroadcast {

struct SearchScheduleEvent {
    unsigned id;        // EIT event id, unique per service
    int64_t start;      // UTC seconds
    unsigned duration;  // seconds
    std::string name;
    unsigned content;   // the content descriptor's nibbles (level 1 and 2)
};

struct SearchScheduleService {
    unsigned id;  // service id
    std::string name;
    unsigned type;  // 0x01 TV, 0x02 radio
    std::vector<SearchScheduleEvent> events;  // in the order the schedule gives them
};

struct SearchSchedule {
    int64_t clockUtc;  // the schedule starts here
    unsigned days;
    std::vector<SearchScheduleService> services;
};

const SearchSchedule& searchSchedule();

// The description as JSON: {"clock": s, "days": n, "services": [{"id", "name", "type",
// "events": [{"id", "start", "duration", "name", "content"}]}]}.
std::string searchScheduleDescription(const SearchSchedule& schedule);

// The events of the service with that id as its EIT schedule carries them, in the schedule's
// order: each with an English short event (its name, "About <name>.") and a content descriptor
// (its nibbles). None for a service the schedule does not have.
std::vector<eitwriter::Event> searchScheduleEvents(const SearchSchedule& schedule, unsigned serviceId);

}  // namespace demobroadcast

#endif
