// ServiceComponentPmtMatcher: finds the elementary stream of a PMT that a requested component
// designates. A tagged request is found by its component tag first and by its PID only when no
// stream carries the tag; an untagged request by its PID alone; a request with tag 256 never.
#ifndef SLX_SERVICECOMPONENTPMTMATCHER_H
#define SLX_SERVICECOMPONENTPMTMATCHER_H

#include "slx/tables/ServiceComponent.h"

class PMT;

class ServiceComponentPmtMatcher {
public:
    // True and out filled when a stream is found with a PID and a stream type; out untouched
    // otherwise. When the stream's own type is unknown, the request's type and coding stand.
    bool matchComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& out) const;
};

#endif
