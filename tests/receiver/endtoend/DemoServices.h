// The first television service with MPEG-2 video of the demo broadcast, which end-to-end tests
// watch.
#ifndef TESTS_RECEIVER_ENDTOEND_DEMOSERVICES_H
#define TESTS_RECEIVER_ENDTOEND_DEMOSERVICES_H

#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <string>

namespace demoservices {

inline demobroadcast::Service firstMpeg2TelevisionService() {
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services)
            if (service.video == demobroadcast::Video::MPEG2) return service;
    return demobroadcast::Service();
}

}  // namespace demoservices

#endif
