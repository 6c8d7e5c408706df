// AnyStandbyClient: told by the set-top root just before the box enters passive standby (0) and
// just after it wakes (1). The UI framework implements it.
#ifndef IVRA_ANYSTANDBYCLIENT_H
#define IVRA_ANYSTANDBYCLIENT_H

class AnyStandbyClient {
public:
    enum Status { ENTERING_STANDBY = 0, LEFT_STANDBY = 1 };
    virtual void standbyStatus(Status status) = 0;
    virtual ~AnyStandbyClient() {}
};

#endif
