/*
 * Appends PSI streams to the caller's list, PAT first, keeping entries already there.
 */
#include "dvr/DvrPsiStreamSetBuilder.h"

#include "dvr/DvrStreamTypes.h"

void DvrPsiStreamSetBuilder::addPsiDvrStreams(VectorOfDvrStream& streams, unsigned pmtPid) const {
    DvrStream pat;
    pat.type = DvrStreamTypes::PSI;
    pat.pid = 0;
    streams.push_back(pat);
    // PIDs have 13 bits, so 8192 can never be a real one.
    if (pmtPid == 8192) return;
    DvrStream pmt;
    pmt.type = DvrStreamTypes::PSI;
    pmt.pid = static_cast<int>(pmtPid);
    streams.push_back(pmt);
}
