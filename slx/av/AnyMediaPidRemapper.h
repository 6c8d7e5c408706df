// AnyMediaPidRemapper: replaces a PID by another before it reaches the decoders or the system time
// clock (service selection implements it for services whose components are carried elsewhere).
#ifndef SLX_AV_ANYMEDIAPIDREMAPPER_H
#define SLX_AV_ANYMEDIAPIDREMAPPER_H

#include <cstdint>

class AnyMediaPidRemapper {
public:
    virtual ~AnyMediaPidRemapper() = default;
    // May replace pid.
    virtual void remapPid(uint16_t& pid) = 0;
};

#endif
