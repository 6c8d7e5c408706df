// AnyDvrStreamSetBuilder: appends a set of streams to record.
#ifndef DVR_ANYDVRSTREAMSETBUILDER_H
#define DVR_ANYDVRSTREAMSETBUILDER_H

#include "dvr/DvrStream.h"

class AnyDvrStreamSetBuilder {
public:
    virtual void addDvrStreams(VectorOfDvrStream& streams) = 0;
    virtual ~AnyDvrStreamSetBuilder() {}
};

#endif
