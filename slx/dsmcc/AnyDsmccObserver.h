// AnyDsmccObserver: told when the boot stream of the service session's carousel brings a DSI
// (the service index of the session and the PID); called on the engine thread.
#ifndef SLX_DSMCC_ANYDSMCCOBSERVER_H
#define SLX_DSMCC_ANYDSMCCOBSERVER_H

class AnyDsmccObserver {
public:
    virtual void dsiNotification(int serviceIndex, unsigned pid) = 0;
    virtual ~AnyDsmccObserver() {}
};

#endif
