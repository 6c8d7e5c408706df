// AnyVideoAccessor: finds the video interface of a decoder set (the video resource manager's
// face towards the middleware's video client); null when the set has none.
#ifndef SLX_AV_ANYVIDEOACCESSOR_H
#define SLX_AV_ANYVIDEOACCESSOR_H

#include "slx/core/DecoderSet.h"

class AnyVideoIF;

class AnyVideoAccessor {
public:
    virtual AnyVideoIF* getVideoAccessor(DecoderSet decoders) const = 0;
    virtual ~AnyVideoAccessor() {}
};

#endif
