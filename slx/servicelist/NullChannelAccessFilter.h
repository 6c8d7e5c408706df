// NullChannelAccessFilter: lets every channel through.
#ifndef SLX_NULLCHANNELACCESSFILTER_H
#define SLX_NULLCHANNELACCESSFILTER_H

#include "slx/servicelist/AnyChannelAccessFilter.h"

class NullChannelAccessFilter : public AnyChannelAccessFilter {
public:
    bool isChannelAccessible(const TransportStreamAddress&, const TransportStreamAddress&) const override { return true; }
};

#endif
