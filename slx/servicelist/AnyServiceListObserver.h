// AnyServiceListObserver: told that the application's service list changed.
#ifndef SLX_ANYSERVICELISTOBSERVER_H
#define SLX_ANYSERVICELISTOBSERVER_H

class AnyServiceListObserver {
public:
    virtual ~AnyServiceListObserver() {}
    virtual void serviceListChanged() = 0;
};

#endif
