// AnyMediaPidRemapper: may replace a PID before it reaches a decoder or a system time clock.
// Installed through the set-top; the service selection implements it.
#ifndef SLX_ANYMEDIAPIDREMAPPER_H
#define SLX_ANYMEDIAPIDREMAPPER_H

class AnyMediaPidRemapper {
public:
    virtual ~AnyMediaPidRemapper() {}
    // Rewrites pid in place; true when it was replaced.
    virtual bool remapPid(unsigned& pid) = 0;
};

#endif
