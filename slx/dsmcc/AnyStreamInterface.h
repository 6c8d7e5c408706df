// dsmcc::AnyStreamInterface: how the MHEG stream class and the HbbTV layer open stream and stream
// event objects of the service's carousel, and reach the event publisher of a component. A
// request completes once through streamRequestCompleted, on the threads and under the lock that
// file completions run with (AnyFileInterface.h).
#ifndef SLX_DSMCC_ANYSTREAMINTERFACE_H
#define SLX_DSMCC_ANYSTREAMINTERFACE_H

#include "dsmcc_src/StreamEvent.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/dsmcc/AnyFileInterface.h"
#include "slx/dsmcc/AnyStreamEventPublisher.h"

namespace dsmcc {

struct StreamRequestParameters {
    CacheMode cacheMode = -1;
    int cachePriority = -1;
};

class AnyStreamInterface;

class AnyStreamRequest {
public:
    enum Status { kReady = 1, kFailed = 2, kPending = 4 };
    virtual AnyStreamInterface& streamInterface() const = 0;
    virtual const quolt::String& fullPath() const = 0;
    virtual int status() const = 0;
    virtual bool dvbService(DIRU_DVBService& service) const = 0;
    // A stream event object's events and its event association tag; false (tag 0x2000) else.
    virtual bool streamEvents(unsigned& eventAssociationTag, VectorOfStreamEvent& events) const = 0;
    virtual ~AnyStreamRequest() {}
};

class AnyStreamClient {
public:
    virtual void streamRequestCompleted(const AnyStreamRequest& request) = 0;
    virtual ~AnyStreamClient() {}
};

class AnyStreamInterface {
public:
    virtual AnyStreamRequest* streamOpen(const quolt::String& path, AnyStreamClient& client,
                                         const StreamRequestParameters* parameters = nullptr) = 0;
    virtual bool streamClose(AnyStreamRequest* request) = 0;
    // The publisher of the component's events; null when another component's is in use.
    virtual AnyStreamEventPublisher* getEventPublisher(unsigned componentTag) = 0;
    virtual bool releaseEventPublisher(AnyStreamEventPublisher* publisher) = 0;
    virtual ~AnyStreamInterface() {}
};

}  // namespace dsmcc

#endif
