// ZazIPInfoAdapter: AnyIPInfoIF over the porting layer's ZAZ_IPIs* queries.
#ifndef NETWORK_ZAZIPINFOADAPTER_H
#define NETWORK_ZAZIPINFOADAPTER_H

#include "network/AnyIPInfoIF.h"
#include "porting/system/zaz_ip.h"

// Asks the porting layer anew on each call and keeps nothing. Any non-zero answer counts as yes.
class ZazIPInfoAdapter : public AnyIPInfoIF {
public:
    bool isLinkUp() const override { return ZAZ_IPIsLinkUp() != 0; }
    bool isInterfaceEnabled() const override { return ZAZ_IPIsInterfaceEnabled() != 0; }
    bool isIPSet() const override { return ZAZ_IPIsIPSet() != 0; }
};

#endif
