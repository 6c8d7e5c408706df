// AnyDvrPsiStreamSetBuilder: appends the PSI streams (PAT, PMT) of a recording.
#ifndef DVR_ANYDVRPSISTREAMSETBUILDER_H
#define DVR_ANYDVRPSISTREAMSETBUILDER_H

#include "dvr/DvrStream.h"

class AnyDvrPsiStreamSetBuilder {
public:
    virtual void addPsiDvrStreams(VectorOfDvrStream& streams, unsigned pmtPid) const = 0;
    virtual ~AnyDvrPsiStreamSetBuilder() {}
};

#endif
