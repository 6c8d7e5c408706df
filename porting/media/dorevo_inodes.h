// The DVR layer's part in the free-inode watch of the recording partition: telling the
// middleware that the partition runs out of inodes, and the console's pretended shortage.
//
// Until the DVR contexts exist, the record call-back that hears event 7 is registered here by
// whoever records (dorevo_set_inode_notify_callback); the DVR module will keep it in its first
// context.
#ifndef PORTING_MEDIA_DOREVO_INODES_H
#define PORTING_MEDIA_DOREVO_INODES_H

// Record call-backs of the DVR layer: context handle, event number, user data, mode.
typedef void (*DOREVO_RecordCallback)(void* context, int event, void* userData, int mode);

// The record event "free inodes running low".
enum { DOREVO_EVENT_FREE_INODES_LOW = 7 };

// Registers (or with null, removes) the record call-back told of an inode shortage.
void dorevo_set_inode_notify_callback(DOREVO_RecordCallback callback, void* userData, int mode);

// Tells the middleware that the recording partition runs out of inodes: calls the record
// call-back with event 7 and returns 1; returns 0 when no call-back is registered.
int dorevo_notify_mw_about_inodes(void);

// Handler of the console command "FNI": pretend that the inodes run low, so that the free-inode
// monitor's next check notifies the middleware.
void fakeNoFreeInodesDvrError(void);

// True once the shortage is pretended.
bool dorevo_inodes_shortage_pretended(void);

// Test hook: no call-back and no pretended shortage.
void dorevo_inodes_reset(void);

#endif
