// KernelEvent: the event of the chip's kernel interface that front-end call-backs set and the
// front-end glue waits on. Setting an event that is set changes nothing; a wait that returns
// because the event was set clears it.
#ifndef PLATFORM_FRONTENDS_KERNELEVENT_H
#define PLATFORM_FRONTENDS_KERNELEVENT_H

struct KernelEventRecord;
typedef KernelEventRecord* KernelEvent;

enum { KERNEL_EVENT_OK = 0, KERNEL_EVENT_TIMEOUT = 1, KERNEL_EVENT_FAILED = 2 };
// A wait without limit.
enum { KERNEL_EVENT_FOREVER = -1 };

// Makes an event, clear; KERNEL_EVENT_OK with it in *event.
int KernelEvent_Create(KernelEvent* event);
void KernelEvent_Destroy(KernelEvent event);
void KernelEvent_Set(KernelEvent event);
void KernelEvent_Reset(KernelEvent event);
// Waits until the event is set (KERNEL_EVENT_OK, the event cleared) or timeoutMs pass
// (KERNEL_EVENT_TIMEOUT); 0 does not wait, KERNEL_EVENT_FOREVER waits without limit.
int KernelEvent_Wait(KernelEvent event, int timeoutMs);

#endif
