// The MHEG-5 event types (1 to 33, with FocusMoved 32 and SliderValueChanged 33 of the UK
// profile): the data each carries in a SendEvent (1 boolean, 2 integer, 3 octet string, -1 none)
// and whether it is queued on the engine's asynchronous queue rather than handled at once.
#ifndef MHEG_ENGINE_MHEGEVENTTYPES_H
#define MHEG_ENGINE_MHEGEVENTTYPES_H

typedef int EventType_Root;

// The event types the object model raises itself.
enum : EventType_Root {
    MHEG_EVENT_IS_AVAILABLE = 1,
    MHEG_EVENT_IS_DELETED = 3,
    MHEG_EVENT_IS_RUNNING = 4,
    MHEG_EVENT_IS_STOPPED = 5,
    MHEG_EVENT_TIMER_FIRED = 8,
    MHEG_EVENT_INTERACTION_COMPLETED = 10,
    MHEG_EVENT_STREAM_PLAYING = 14,
    MHEG_EVENT_STREAM_STOPPED = 15,
    MHEG_EVENT_COUNTER_TRIGGER = 16,
};

// -1 for an event without data and for numbers outside 6 to 33.
int EventDataType(EventType_Root event);
// False outside 2 to 33.
bool isAsyncEvent(EventType_Root event);
// The events every object may be the source of (IsAvailable to IsStopped).
bool isRootEventValid(EventType_Root event);

#endif
