// AnyServiceListControlTask: the control task as the application's service list calls it.
#ifndef SLX_ANYSERVICELISTCONTROLTASK_H
#define SLX_ANYSERVICELISTCONTROLTASK_H

class AnyMessage;
class RFChannelDetails;
class TransportStreamAddress;

class AnyServiceListControlTask {
public:
    virtual ~AnyServiceListControlTask() {}
    // Records in the service list that the user deleted or restored a service (handle, deleted,
    // all, mark); with all set for handle 0 every service.
    virtual void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) = 0;
    // The transport-stream address of a scanned RF channel.
    virtual bool setAddressFromRFChannelDetails(const RFChannelDetails& details, TransportStreamAddress& address) const = 0;
    // Whether the NIT asks for a service-list update.
    virtual bool isNITServiceUpdateRequired() = 0;
    // Posts to the control task's queue without waiting; true when queued (the queue then owns
    // the message), false when refused (the caller still owns it).
    virtual bool postMessage(AnyMessage* message) = 0;
};

#endif
