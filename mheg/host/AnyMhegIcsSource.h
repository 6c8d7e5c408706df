// The source of interaction-channel streams: ranged fetches of HTTP(S) resources into a data
// sink, each a request the opener closes again, reporting to its client by request id (so that
// the client can tell reports of a request it has already closed). The player of streams and the
// key file handler are its clients.
#ifndef MHEG_HOST_ANYMHEGICSSOURCE_H
#define MHEG_HOST_ANYMHEGICSSOURCE_H

#include "utilities/AnyBufferStatusClient.h"
#include "utilities/AnyDataSink.h"

class FileReference;
class MhegIcsXKeysHeaderParser;
class MhegIcsXKeyLocationHeaderParser;

// A data sink that can tell one status client its fill level.
class AnyNotifyingDataSink : public AnyDataSink {
public:
    virtual void registerClient(quolt::AnyBufferStatusClient& client) = 0;
    virtual void unregisterClient(quolt::AnyBufferStatusClient& client) = 0;
};

class AnyMhegIcsSourceRequest {
public:
    virtual unsigned id() const = 0;
    virtual ~AnyMhegIcsSourceRequest() {}
};

class AnyMhegIcsSourceClient {
public:
    enum Status {
        DataStarted = 0,         // the first body bytes arrived (after the content length)
        Complete = 1,            // the transfer ended, or reached its stop position
        ChannelUnavailable = 2,  // the interaction channel is disabled or the interface failed
        NetworkFailure = 3,
        HttpFailure = 4,
        OtherFailure = 5
    };
    // Both are called on the source's thread with its lock held: only queue work from them.
    virtual void sourceStatus(unsigned requestId, Status status) = 0;
    // The size of the whole resource (of a partial response too).
    virtual void sourceContentLength(unsigned requestId, unsigned long long length) = 0;
    virtual ~AnyMhegIcsSourceClient() {}
};

class AnyMhegIcsSource {
public:
    // No end: the fetch runs to the end of the resource.
    static const unsigned long long kNoEnd = ~0ULL;

    // Fetches reference from byte start on, delivering to sink the bytes before byte end; the
    // response headers go to the two parsers when given; accessCheck applies the interaction
    // channel's access rules to the URL. Null when the request cannot be made.
    virtual AnyMhegIcsSourceRequest* open(const FileReference& reference, unsigned long long start, unsigned long long end,
                                          AnyMhegIcsSourceClient& client, AnyNotifyingDataSink& sink,
                                          MhegIcsXKeysHeaderParser* keys, MhegIcsXKeyLocationHeaderParser* keyLocation,
                                          bool accessCheck) = 0;
    virtual void stopAt(AnyMhegIcsSourceRequest* request, unsigned long long end) = 0;
    // Ends and deletes the request; it reports nothing more.
    virtual void close(AnyMhegIcsSourceRequest* request) = 0;
    virtual ~AnyMhegIcsSource() {}
};

#endif
