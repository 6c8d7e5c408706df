// Small helpers of the HTTP client layer: HTTP dates and the lower-casing of a URL's scheme and
// host.
#ifndef NETWORK_CURLUTILS_H
#define NETWORK_CURLUTILS_H

#include "utilities/DateTime.h"
#include "utilities/QuoltString.h"

namespace Curl {

class CurlUtils {
public:
    // The instant of an HTTP date text ("Last-Modified" values); DateTime::invalid when libcurl
    // cannot read it.
    static DateTime getDate(const quolt::String& text);
};

// Lower-cases everything before the first "/" after the "//" of the scheme (scheme, user part,
// host and port); a URL with no "/" after its host is left as it is.
void force_protocol_and_domain_to_lower_case(quolt::String& url);

}  // namespace Curl

#endif
