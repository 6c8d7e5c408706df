// The timer service: one thread, "Timers_task", serves every timer of the receiver. A timer is
// created unarmed with a call-back and user data, started for a number of milliseconds, and its
// call-back is called on the timer thread when it expires.
//
// Call-backs run on "Timers_task" while it holds the timer lock, which is not recursive: a
// call-back must not call any QuoltTimer function and must be short (every other timer waits
// behind it). Call-backs therefore only post a message to their owner's queue.
//
// A timer id holds its slot (0 to 100) in bits 31-24 and a sequence number in bits 23-0, so an
// id whose timer was destroyed, or whose slot was reused since, names no timer.
#ifndef UTILITIES_QUOLTTIMER_H
#define UTILITIES_QUOLTTIMER_H

#include "utilities/os/zidad_os.h"

typedef void (*QuoltTimerCallback)(void* userData);

// Timer modes given to QuoltTimerCreate.
enum {
    QUOLT_TIMER_ONE_SHOT = 1,  // freed by the service after it has fired
    QUOLT_TIMER_PERIODIC = 2,  // re-armed after each firing
    QUOLT_TIMER_KEPT = 3       // one-shot that stays created, unarmed, after firing (any other value)
};

enum {
    QUOLT_TIMER_SLOTS = 101,
    QUOLT_TIMER_MAX_DURATION_MS = 90000000,   // 25 hours
    QUOLT_TIMER_IDLE_WAIT_MS = 10800000       // the timer thread's wait when nothing is armed
};

// Starts the timer service on first use (lock, queue and "Timers_task"), and counts one more user.
// False when the service could not be started.
zidad_bool QuoltTimerInitialise(void);

// Counts one user less; the last one shuts the service down and frees every timer without calling
// its call-back.
void QuoltTimerTerminate(void);

// Creates an unarmed timer; true and *idOut = its id, or false and *idOut = 0 when no slot is free.
zidad_bool QuoltTimerCreate(QuoltTimerCallback callback, void* userData, unsigned* idOut, int mode);

// (Re)arms the timer to expire durationMs from now. False, with nothing changed, for a duration
// above 90,000,000 ms (or negative as a signed value), for an id that names no timer, and for a
// periodic timer that would run with a period of 0 ms. Also false when the timer thread could not
// be woken for a new earliest timer (the timer is armed all the same).
zidad_bool QuoltTimerStart(unsigned id, unsigned durationMs);

// Creates a timer and arms it for durationMs in one step, with an id other than 0; true and *idOut
// = its id (written before the timer can expire), or false, *idOut = 0 and nothing created, when
// no slot is free or the start would be refused (as QuoltTimerStart refuses it). A wake-up of the
// timer thread that could not be queued is no failure: the timer is armed.
zidad_bool QuoltTimerCreateStarted(QuoltTimerCallback callback, void* userData, unsigned* idOut, int mode, unsigned durationMs);

// Disarms the timer, which stays created; true only when it was armed.
zidad_bool QuoltTimerStop(unsigned id);

// Disarms and frees the timer and its slot; true only when it was armed.
zidad_bool QuoltTimerDestroy(unsigned id);

// True when the service runs, id names a timer and that timer is armed.
zidad_bool QuoltTimerRunning(unsigned id);

// True when the service runs and id names a timer.
zidad_bool QuoltTimerExists(unsigned id);

// Moves the service's clock on by ms, as if that much time had passed for every timer: each armed
// timer whose time comes within it fires (in expiry order; a periodic one once, re-armed from the
// new time), the others expire ms sooner. For a test or a simulated box that cannot wait hours for
// a timer of hours. Returns once the timer thread has fired them (their call-backs have returned);
// from a call-back it does not wait. False when the service is not running.
zidad_bool QuoltTimerAdvance(unsigned ms);

// Stops the service's clock where it stands (true): no timer expires by itself any more, only
// QuoltTimerAdvance moves the time on, so a test decides when each timer fires however loaded the
// machine is. false lets the clock follow the monotonic time again from where it stands. Kept
// while the service stops and starts again; for tests only.
void QuoltTimerHoldClock(zidad_bool held);

// The service's clock in milliseconds (*msOut): the monotonic time it follows, stopped while it is
// held and moved on by every advance, as the timers see it. False, *msOut untouched, when the
// service is not running.
zidad_bool QuoltTimerReadClock(long long* msOut);

// Returns once the expiry pass running at this moment, if any, has finished its call-backs. Does
// not wait when called from a call-back (on "Timers_task") or when the service is not running.
void QuoltTimerWaitForCallBacks(void);

#endif
