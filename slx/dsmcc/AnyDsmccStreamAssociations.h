// AnyDsmccStreamAssociations: association tags of the current service's PMT, as PIDs of its
// streams and as services of its deferred association tags.
#ifndef SLX_DSMCC_ANYDSMCCSTREAMASSOCIATIONS_H
#define SLX_DSMCC_ANYDSMCCSTREAMASSOCIATIONS_H

#include "slx/core/DIRU_DVBService.h"

class AnyDsmccStreamAssociations {
public:
    // The PID of the first stream carrying the tag, 0x2000 when none.
    virtual unsigned lookupPidFromAssociationTag(unsigned tag, bool lock) = 0;
    virtual bool lookupServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) = 0;
    virtual ~AnyDsmccStreamAssociations() {}
};

#endif
