// AnyIPInfoIF: the porting layer's view of the network interfaces: enabled, link up, address set.
#ifndef NETWORK_ANYIPINFOIF_H
#define NETWORK_ANYIPINFOIF_H

class AnyIPInfoIF {
public:
    virtual bool isLinkUp() const = 0;
    virtual bool isInterfaceEnabled() const = 0;
    virtual bool isIPSet() const = 0;
    virtual ~AnyIPInfoIF() {}
};

#endif
