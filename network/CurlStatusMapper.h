// Curl::StatusMapper: libcurl's result codes (easy and multi) as the system's Curl::Status.
#ifndef NETWORK_CURLSTATUSMAPPER_H
#define NETWORK_CURLSTATUSMAPPER_H

#include "network/CurlStatus.h"

#include <curl/curl.h>

namespace Curl {

class StatusMapper {
public:
    // 0 gives 0; 42 (aborted by call-back) 2; 45 (interface failed) 3; 5, 6, 7, 18, 28, 55, 56
    // (resolving, connecting, time-outs, partial transfers) 4; 22, 47, 52, 67 (unusable answers)
    // 5; every other code, and every code above 67, 6.
    static Status map(CURLcode code);
    // -1 (call perform again) gives -1, 0 gives 0, any other 6.
    static Status map(CURLMcode code);
};

}  // namespace Curl

#endif
