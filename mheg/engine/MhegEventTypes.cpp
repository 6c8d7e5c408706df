/*
 * Looks an event number up in one constant table that keeps its data kind and its queueing flag
 * side by side. Both table lookups test the range first, so a number outside the table never
 * indexes it.
 */
#include "mheg/engine/MhegEventTypes.h"

namespace {

struct EventTraits {
    // Signed, because -1 marks an event without data.
    signed char data;
    bool async;
};

// Indexed by event type; entry 0 unused.
const EventTraits kEvents[34] = {
    {-1, false},                                                              //
    {-1, false}, {-1, true},  {-1, false}, {-1, false}, {-1, false},         // 1-5
    {2, true},   {3, true},   {2, true},   {-1, true},  {-1, true},          // 6-10
    {2, false},  {2, false},  {3, true},   {-1, true},  {-1, true},          // 11-15
    {2, true},   {-1, false}, {-1, false}, {-1, true},  {-1, true},          // 16-20
    {-1, false}, {-1, false}, {1, false},  {1, false},  {1, false},          // 21-25
    {2, false},  {2, false},  {2, false},  {2, false},  {-1, true},          // 26-30
    {2, true},   {2, true},   {2, true},                                     // 31-33
};

}  // namespace

// Event 8 gives 2, an integer; event 40 fails the range test and gives -1.
int EventDataType(EventType_Root event) { return event >= 6 && event <= 33 ? kEvents[event].data : -1; }

bool isAsyncEvent(EventType_Root event) { return event >= 2 && event <= 33 && kEvents[event].async; }

bool isRootEventValid(EventType_Root event) { return event >= 1 && event <= 5; }
