// AnyPMTHub: the PMT hub as its clients hold it.
#ifndef SLX_ANYPMTHUB_H
#define SLX_ANYPMTHUB_H

class PMTClient;

class AnyPMTHub {
public:
    // Registers the client for every programme's call-backs; a non-zero programme becomes the
    // programme whose PMT is filtered first and kept filtered. refresh: the PMTs already cached
    // follow.
    virtual void registerForPMTUpdates(PMTClient& client, unsigned programme, bool refresh) = 0;
    virtual void deregisterFromPMTUpdates(PMTClient& client) = 0;
    // transport_stream_id of the current PAT, 0x1FFFF before there is one.
    virtual unsigned getTransportStreamId() const = 0;
    virtual ~AnyPMTHub() {}
};

#endif
