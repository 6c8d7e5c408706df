// ResourceAccess: the pair of mutexes through which the middleware side and the MHEG engine take
// turns at the arbitrator, the resource managers and the proxies. The middleware side takes its
// own mutex, then the MHEG one; the MHEG host takes only the MHEG mutex. The order is always
// middleware before MHEG. Either side may be held while a service supervisor's component lock is
// taken (the resource managers put the broadcast back with it held); neither is ever taken under
// that component lock (see ServiceSupervisor).
#ifndef SLX_AV_RESOURCEACCESS_H
#define SLX_AV_RESOURCEACCESS_H

#include "utilities/ZidadMutex.h"

class ResourceAccess {
public:
    // Creates the middleware mutex, then the MHEG mutex; false (and neither kept) on failure.
    bool initialise();

    void lockForMHEG() { m_mheg.lock(); }
    void unlockForMHEG() { m_mheg.unlock(); }
    void lockForSolvane();
    void unlockForSolvane();
    // While the middleware holds the pair: lets the MHEG engine run, and takes it back.
    void transferFromSolvaneToMHEG() { m_mheg.unlock(); }
    void transferFromMHEGToSolvane() { m_mheg.lock(); }

private:
    ZidadMutex m_solvane;
    ZidadMutex m_mheg;
};

// Holds the middleware pair for a scope.
class SolvaneResourceLock {
public:
    explicit SolvaneResourceLock(ResourceAccess& access) : m_access(access) { m_access.lockForSolvane(); }
    ~SolvaneResourceLock() { m_access.unlockForSolvane(); }

private:
    SolvaneResourceLock(const SolvaneResourceLock&) = delete;
    SolvaneResourceLock& operator=(const SolvaneResourceLock&) = delete;
    ResourceAccess& m_access;
};

#endif
