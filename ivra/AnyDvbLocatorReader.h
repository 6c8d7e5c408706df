// AnyDvbLocatorReader: reads the service and event of a TV-Anytime DVB locator text
// ("dvb://233a.1004.1044;1f2b@..."), for the control task's CRID queries; the recording profile
// hands one over with its CRID location provider.
#ifndef IVRA_ANYDVBLOCATORREADER_H
#define IVRA_ANYDVBLOCATORREADER_H

class AnyDvbLocatorReader {
public:
    virtual ~AnyDvbLocatorReader() {}
    // False when the text is no DVB locator, or lacks a part.
    virtual bool read(const char* text, unsigned& originalNetworkId, unsigned& transportStreamId, unsigned& serviceId, unsigned& eventId) const = 0;
};

#endif
