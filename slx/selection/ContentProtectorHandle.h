// ContentProtectorHandle: a client of a content protector; it owns the client's protection
// object (none until one is set).
#ifndef SLX_SELECTION_CONTENTPROTECTORHANDLE_H
#define SLX_SELECTION_CONTENTPROTECTORHANDLE_H

#include "slx/selection/AnyContentProtection.h"

class ContentProtectorHandle {
public:
    ContentProtectorHandle() : protection(nullptr) {}
    ~ContentProtectorHandle() { delete protection; }

    AnyContentProtection* protection;

private:
    ContentProtectorHandle(const ContentProtectorHandle&) = delete;
    ContentProtectorHandle& operator=(const ContentProtectorHandle&) = delete;
};

#endif
