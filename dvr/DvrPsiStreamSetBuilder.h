// DvrPsiStreamSetBuilder: the PAT (PID 0) and, unless the PID is 8192, the PMT of a recording,
// both as DVR stream type 8.
#ifndef DVR_DVRPSISTREAMSETBUILDER_H
#define DVR_DVRPSISTREAMSETBUILDER_H

#include "dvr/AnyDvrPsiStreamSetBuilder.h"

class DvrPsiStreamSetBuilder : public AnyDvrPsiStreamSetBuilder {
public:
    void addPsiDvrStreams(VectorOfDvrStream& streams, unsigned pmtPid) const override;
};

#endif
