// AnySDTBATHub: registration with the SDT and BAT hub. A registered client first receives every
// cached table, then each new one.
#ifndef SLX_ANYSDTBATHUB_H
#define SLX_ANYSDTBATHUB_H

class BATClient;
class SDTClient;

class AnySDTBATHub {
public:
    virtual void registerForUpdates(SDTClient& client) = 0;
    virtual void deregisterFromUpdates(SDTClient& client) = 0;
    virtual void registerForUpdates(BATClient& client) = 0;
    virtual void deregisterFromUpdates(BATClient& client) = 0;
    virtual ~AnySDTBATHub() {}
};

#endif
