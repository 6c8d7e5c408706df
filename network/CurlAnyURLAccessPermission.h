// Curl::AnyURLAccessPermission: decides which URLs a transfer may fetch, the first one and each
// one a redirect leads to. Supplied by the transfer's owner.
#ifndef NETWORK_CURLANYURLACCESSPERMISSION_H
#define NETWORK_CURLANYURLACCESSPERMISSION_H

namespace Curl {

class AnyURLAccessPermission {
public:
    virtual bool allowURL(const char* url) = 0;
    virtual bool allowRedirectedURL(const char* url) = 0;
    virtual ~AnyURLAccessPermission() {}
};

}  // namespace Curl

#endif
