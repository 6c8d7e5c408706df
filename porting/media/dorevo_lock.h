// The DVR module's lock (dorevo_module.cpp says what it guards and when it is never held).
// Recursive: the module's functions call one another with it held.
#ifndef PORTING_MEDIA_DOREVO_LOCK_H
#define PORTING_MEDIA_DOREVO_LOCK_H

#include <mutex>

std::recursive_mutex& dorevo_lock_mutex();

// Holds the module lock for a scope.
class DorevoLock {
public:
    DorevoLock() { dorevo_lock_mutex().lock(); }
    ~DorevoLock() { dorevo_lock_mutex().unlock(); }

private:
    DorevoLock(const DorevoLock&) = delete;
    DorevoLock& operator=(const DorevoLock&) = delete;
};

#endif
