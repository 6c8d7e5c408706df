// AnyProxy: one request of one client for one device of one resource manager. The client owns
// it and deletes it to give the request up; it holds a device only while the arbitrator grants it.
#ifndef SLX_AV_ANYPROXY_H
#define SLX_AV_ANYPROXY_H

class AnyProxy {
public:
    virtual bool hasDevice() const = 0;
    // Applies what the client asked for when the proxy holds its device.
    virtual void update() = 0;
    virtual ~AnyProxy() {}
};

#endif
