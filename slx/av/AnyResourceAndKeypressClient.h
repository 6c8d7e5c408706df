// AnyResourceAndKeypressClient: a resource client that also takes keys from the key press
// manager while it is on the key stack.
#ifndef SLX_AV_ANYRESOURCEANDKEYPRESSCLIENT_H
#define SLX_AV_ANYRESOURCEANDKEYPRESSCLIENT_H

#include "porting/system/zaz_keys.h"
#include "slx/av/AnyResourceClient.h"

class AnyResourceAndKeypressClient : public AnyResourceClient {
public:
    // True when the client consumed the key.
    virtual bool handleKeypress(ZAZ_keypressId& key) = 0;
};

#endif
