#include "platform/broadcast/PresentFollowing.h"

#include <algorithm>

namespace {

const size_t kSectionOverhead = 14 + 4;  // header and CRC_32
const size_t kEntryHead = 12;

// The event with only as many of its descriptors, from the first, as fit in room bytes of
// entry; false when not even the bare entry fits.
bool fitted(const eitwriter::Event& event, unsigned runningStatus, size_t room, eitwriter::Event& out) {
    if (room < kEntryHead) return false;
    out = event;
    out.runningStatus = runningStatus;
    out.descriptors.clear();
    size_t at = 0;
    while (at + 2 <= event.descriptors.size()) {
        size_t size = 2u + event.descriptors[at + 1];
        if (at + size > event.descriptors.size() || kEntryHead + out.descriptors.size() + size > room) break;
        out.descriptors.insert(out.descriptors.end(), event.descriptors.begin() + std::ptrdiff_t(at),
                               event.descriptors.begin() + std::ptrdiff_t(at + size));
        at += size;
    }
    return true;
}

}  // namespace

PresentFollowing::Choice PresentFollowing::at(const std::vector<eitwriter::Event>& events, int64_t utc) {
    Choice choice;
    // The first event that has not ended.
    size_t next = 0;
    while (next < events.size() && int64_t(events[next].start) + int64_t(events[next].duration) <= utc) ++next;
    bool running = next < events.size() && int64_t(events[next].start) <= utc;
    if (running) {
        choice.present = &events[next];
        if (next + 1 < events.size()) choice.following = &events[next + 1];
        choice.until = int64_t(events[next].start) + int64_t(events[next].duration);
    } else if (next < events.size()) {
        choice.following = &events[next];
        choice.until = int64_t(events[next].start);
    }
    // Each step of the schedule (into an event, out of it) gives the next version.
    choice.version = unsigned(2 * next + (running ? 1 : 0)) % 32;
    return choice;
}

std::vector<eitwriter::Bytes> PresentFollowing::sections(bool actual, const eitwriter::Service& service,
                                                         const std::vector<eitwriter::Event>& events, int64_t utc,
                                                         size_t maxSize, int64_t* until) {
    Choice choice = at(events, utc);
    if (until != nullptr) *until = choice.until;
    if (maxSize < kSectionOverhead) return {};
    const size_t room = maxSize - kSectionOverhead;
    eitwriter::Event empty, present, following;
    if (choice.present != nullptr && !fitted(*choice.present, 4, room, present)) return {};
    if (choice.following != nullptr && !fitted(*choice.following, 1, room, following)) return {};
    return eitwriter::presentFollowing(actual, service, choice.version, choice.present != nullptr ? present : empty,
                                       choice.following != nullptr ? following : empty);
}
