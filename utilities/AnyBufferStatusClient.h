// quolt::AnyBufferStatusClient: told the fill level of a stream ring after each change.
#ifndef UTILITIES_ANYBUFFERSTATUSCLIENT_H
#define UTILITIES_ANYBUFFERSTATUSCLIENT_H

namespace quolt {

class AnyBufferStatusClient {
public:
    // used: unread bytes in the ring; free: bytes that may still be written.
    virtual void bufferStatus(unsigned used, unsigned free) = 0;
    virtual ~AnyBufferStatusClient() {}
};

}  // namespace quolt

#endif
