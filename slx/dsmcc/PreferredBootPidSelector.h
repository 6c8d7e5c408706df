// PreferredBootPidSelector: chooses the boot stream among the carousel streams of a PMT by the
// session's carousel selection options.
#ifndef SLX_DSMCC_PREFERREDBOOTPIDSELECTOR_H
#define SLX_DSMCC_PREFERREDBOOTPIDSELECTOR_H

#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/DsmccElementaryStreamList.h"

class PreferredBootPidSelector {
public:
    void configure(const DsmccCarouselSelectionOptions& options) { m_options = options; }
    // The chosen stream or null.
    ElementaryStream* findBootPid(const DsmccElementaryStreamList& list) const;

private:
    DsmccCarouselSelectionOptions m_options;
};

#endif
