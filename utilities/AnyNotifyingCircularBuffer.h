// quolt::AnyNotifyingCircularBuffer: a stream ring that reports each change of its fill level
// to one registered client.
#ifndef UTILITIES_ANYNOTIFYINGCIRCULARBUFFER_H
#define UTILITIES_ANYNOTIFYINGCIRCULARBUFFER_H

#include "utilities/AnyBufferStatusClient.h"
#include "utilities/AnyCircularBuffer.h"

namespace quolt {

class AnyNotifyingCircularBuffer : public AnyCircularBuffer {
public:
    ~AnyNotifyingCircularBuffer() override {}
    // Makes client the one to notify, replacing any other.
    virtual void registerClient(AnyBufferStatusClient& client) = 0;
    // Forgets the registered client, whichever it is.
    virtual void unregisterClient(AnyBufferStatusClient& client) = 0;
};

}  // namespace quolt

#endif
