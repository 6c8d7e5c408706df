// What the end-to-end tests on the demo broadcast share: its first television service with
// MPEG-2 video, and the broadcast made in the build tree and put into a receiver's root folder.
#ifndef TESTS_RECEIVER_ENDTOEND_DEMOSERVICES_H
#define TESTS_RECEIVER_ENDTOEND_DEMOSERVICES_H

#include "tests/support/DemoBroadcast.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <cstdlib>
#include <string>

namespace demoservices {

inline demobroadcast::Service firstMpeg2TelevisionService() {
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services)
            if (service.video == demobroadcast::Video::MPEG2) return service;
    return demobroadcast::Service();
}

// Makes the demo broadcast in folder (once) and copies its headend and multiplexes into
// root/broadcast; false when either fails.
inline bool installDemoBroadcast(const std::string& folder, const std::string& root) {
    if (!testsupport::makeDemoBroadcast(folder)) return false;
    std::string copy = "mkdir -p '" + root + "/broadcast' && cp '" + folder + "'/headend.txt '" + folder + "'/mux*.ts '" + root + "/broadcast/'";
    return system(copy.c_str()) == 0;
}

}  // namespace demoservices

#endif
