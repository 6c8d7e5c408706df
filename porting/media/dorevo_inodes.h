// The DVR layer's part in the free-inode watch of the recording partition: telling the
// middleware that the partition runs out of inodes, and the console's pretended shortage.
//
// The record call-back that hears event 7 is the one of the DVR module's first recording context
// (dorevo.h); dorevo_set_inode_notify_callback puts one there for a caller that records without
// the module (tests of the watch).
#ifndef PORTING_MEDIA_DOREVO_INODES_H
#define PORTING_MEDIA_DOREVO_INODES_H

// Record call-backs of the DVR layer: context handle, event number, user data, mode.
typedef void (*DOREVO_RecordCallback)(void* context, int event, void* userData, int mode);

// The record event "free inodes running low".
enum { DOREVO_EVENT_FREE_INODES_LOW = 7 };

// Sets (or with null, clears) the record call-back, user data and mode of the first recording
// context.
void dorevo_set_inode_notify_callback(DOREVO_RecordCallback callback, void* userData, int mode);

// Tells the middleware that the recording partition runs out of inodes: when the first context
// has a record call-back, calls it with event 7, its user data and its mode (on the caller's
// thread) and returns 1; returns 0 otherwise.
int dorevo_notify_mw_about_inodes(void);

// Handler of the console command "FNI" ("Fake dorevo_free_inodes_running_low"): pretend that the
// inodes run low, so that the free-inode monitor's next check notifies the middleware.
void fakeNoFreeInodesDvrError(void);

// True once the shortage is pretended.
bool dorevo_inodes_shortage_pretended(void);

// Test hook: no pretended shortage, and no call-back on a first context that is free.
void dorevo_inodes_reset(void);

#endif
