// AnyDvrStreamProvider: the streams to record of a service on a tuner.
#ifndef DVR_ANYDVRSTREAMPROVIDER_H
#define DVR_ANYDVRSTREAMPROVIDER_H

#include "dvr/DvrStream.h"

class AnyDvrStreamProvider {
public:
    virtual bool getDvrStreams(int tuner, int serviceHandle, VectorOfDvrStream& streams) const = 0;
    virtual ~AnyDvrStreamProvider() {}
};

#endif
