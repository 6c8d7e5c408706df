// DvrInactiveServiceStreamSetBuilder: the streams to record of a service from its PMT: the PCR,
// then the video, audio, audio description and subtitle streams that the selection rules choose
// (those found), in that order.
#ifndef DVR_DVRINACTIVESERVICESTREAMSETBUILDER_H
#define DVR_DVRINACTIVESERVICESTREAMSETBUILDER_H

#include "dvr/AnyDvrStreamSetBuilder.h"
#include "dvr/AnyStreamSelectionContext.h"

class PMT;

class DvrInactiveServiceStreamSetBuilder : public AnyDvrStreamSetBuilder {
public:
    DvrInactiveServiceStreamSetBuilder(const PMT& pmt, const AnyStreamSelectionContext& context) : m_pmt(pmt), m_context(context) {}
    void addDvrStreams(VectorOfDvrStream& streams) override;

private:
    const PMT& m_pmt;
    const AnyStreamSelectionContext& m_context;
};

#endif
