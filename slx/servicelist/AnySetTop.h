// AnySetTop: what the middleware asks of the set-top root object, which lies above it and hands
// itself in at start-up: the service list, and the subtitle interface and system time clock of a
// decoder set. It lives beside the service list so that every middleware library above this one
// (audio and video, selection, guide, scanning) can take it.
#ifndef SLX_ANYSETTOP_H
#define SLX_ANYSETTOP_H

#include "slx/core/DecoderSet.h"

class ServiceList;
class SubtitleIF;
class SystemTimeClockIF;

class AnySetTop {
public:
    virtual ~AnySetTop() {}
    virtual ServiceList& serviceList() = 0;
    // The subtitle interface of the main decoder set; null for any other set.
    virtual SubtitleIF* subtitle(DecoderSet set) = 0;
    // The system time clock of the main decoder set; null for any other set.
    virtual SystemTimeClockIF* stc(DecoderSet set) = 0;
};

#endif
