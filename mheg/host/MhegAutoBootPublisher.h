// MhegAutoBootPublisher: tells its listeners of each application auto-boot and of a new data
// service (the hybrid file system resets its table on the first). Used on the engine thread.
#ifndef MHEG_HOST_MHEGAUTOBOOTPUBLISHER_H
#define MHEG_HOST_MHEGAUTOBOOTPUBLISHER_H

#include <vector>

class AnyMhegAutoBootListener {
public:
    virtual void onAutoBoot() = 0;
    virtual void onGotDataService() = 0;
    virtual ~AnyMhegAutoBootListener() {}
};

class MhegAutoBootPublisher {
public:
    // A null listener is ignored; the same one may be added twice.
    void addListener(AnyMhegAutoBootListener* listener);
    // Its first occurrence; false when it is not there.
    bool removeListener(AnyMhegAutoBootListener* listener);
    void onAutoBoot();
    void onGotDataService();

private:
    std::vector<AnyMhegAutoBootListener*> m_listeners;
};

#endif
