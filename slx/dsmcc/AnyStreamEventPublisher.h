// dsmcc::AnyStreamEventPublisher: reports the raw stream events of one component to its listeners:
// the event id (a section's table id extension), the section's version and the private data of
// its first stream event descriptor (null and 0 when none). Notifications run on the engine
// thread under the publisher's mutex: a listener must not register or deregister from inside.
#ifndef SLX_DSMCC_ANYSTREAMEVENTPUBLISHER_H
#define SLX_DSMCC_ANYSTREAMEVENTPUBLISHER_H

namespace dsmcc {

class AnyStreamEventListener {
public:
    virtual void notify(unsigned eventId, unsigned version, const char* privateData, unsigned privateDataLength) = 0;
    virtual ~AnyStreamEventListener() {}
};

class AnyStreamEventPublisher {
public:
    virtual bool registerListener(AnyStreamEventListener& listener) = 0;
    virtual bool deregisterListener(AnyStreamEventListener& listener) = 0;
    virtual ~AnyStreamEventPublisher() {}
};

}  // namespace dsmcc

#endif
