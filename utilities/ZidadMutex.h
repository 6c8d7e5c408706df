// Owning wrapper of a default-kind (not recursive) operating-system mutex, and the scoped lock
// that is the only way object code takes it.
#ifndef UTILITIES_ZIDADMUTEX_H
#define UTILITIES_ZIDADMUTEX_H

#include "utilities/os/zidad_os.h"

class ZidadMutex {
public:
    ZidadMutex() : m_handle(nullptr) {}
    virtual ~ZidadMutex() { terminate(); }

    // Creates the mutex unless one exists; true when one exists afterwards.
    virtual bool initialise();
    void terminate();
    bool isInitialised() const { return m_handle != nullptr; }

    void lock() { ZIDAD_MutexLock(m_handle); }
    void unlock() { ZIDAD_MutexUnlock(m_handle); }

private:
    ZidadMutex(const ZidadMutex&) = delete;
    ZidadMutex& operator=(const ZidadMutex&) = delete;

    ZIDAD_Mutex m_handle;
};

class ZidadMutexLock {
public:
    explicit ZidadMutexLock(ZidadMutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~ZidadMutexLock() { m_mutex.unlock(); }

private:
    ZidadMutexLock(const ZidadMutexLock&) = delete;
    ZidadMutexLock& operator=(const ZidadMutexLock&) = delete;

    ZidadMutex& m_mutex;
};

#endif
