// Curl::AnyHttpRedirectPermission: asked once per 3xx answer whether the wrapper follows it, with
// the number of redirects followed so far; it must refuse at some count to end a loop.
#ifndef NETWORK_CURLANYHTTPREDIRECTPERMISSION_H
#define NETWORK_CURLANYHTTPREDIRECTPERMISSION_H

namespace Curl {

class AnyHttpRedirectPermission {
public:
    virtual bool allowRedirection(unsigned int redirectCount, long responseCode) = 0;
    virtual ~AnyHttpRedirectPermission() {}
};

}  // namespace Curl

#endif
