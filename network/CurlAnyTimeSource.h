// Curl::AnyTimeSource: the clock server certificates are checked against (the broadcast clock of
// the interaction channel), in seconds since 1970-01-01 UTC.
#ifndef NETWORK_CURLANYTIMESOURCE_H
#define NETWORK_CURLANYTIMESOURCE_H

#include <ctime>

namespace Curl {

class AnyTimeSource {
public:
    virtual time_t time() const = 0;
    virtual ~AnyTimeSource() {}
};

}  // namespace Curl

#endif
