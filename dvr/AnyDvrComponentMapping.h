// AnyDvrComponentMapping: turns a requested service component into the stream to record.
#ifndef DVR_ANYDVRCOMPONENTMAPPING_H
#define DVR_ANYDVRCOMPONENTMAPPING_H

#include "dvr/DvrStream.h"
#include "slx/tables/ServiceComponent.h"

class AnyDvrComponentMapping {
public:
    // True, stream's type and PID (and subtitle fields) set, when the component maps.
    virtual bool map(const ServiceComponent& component, DvrStream& stream) const = 0;
    virtual ~AnyDvrComponentMapping() {}
};

#endif
