// quolt::BufferStatusNotifier: the status client of a stream ring that wakes one waiting party
// once enough space is free. The waiting party is called once, on the thread that changed the
// ring, while the notifier's lock is held: it must not call back into the notifier then.
#ifndef UTILITIES_BUFFERSTATUSNOTIFIER_H
#define UTILITIES_BUFFERSTATUSNOTIFIER_H

#include "utilities/AnyBufferStatusClient.h"
#include "utilities/ZidadMutex.h"

namespace quolt {

class BufferStatusNotifier : public AnyBufferStatusClient {
public:
    // Who waits for how many free bytes.
    struct SpaceAvailableRequest {
        SpaceAvailableRequest() : client(nullptr), amount(0) {}
        SpaceAvailableRequest(AnyBufferStatusClient* c, unsigned n) : client(c), amount(n) {}
        bool isValid() const { return client != nullptr; }

        AnyBufferStatusClient* client;
        unsigned amount;
    };

    BufferStatusNotifier() {}

    // Creates the lock; false when it cannot be made.
    bool initialise();

    // Makes (client, amount) the one waiting request, replacing any earlier one. Ignored before
    // initialise.
    void notifySpaceAvailable(AnyBufferStatusClient& client, unsigned amount);

    // From the ring: calls the waiting client once free reaches its amount, then forgets it.
    void bufferStatus(unsigned used, unsigned free) override;

private:
    BufferStatusNotifier(const BufferStatusNotifier&) = delete;
    BufferStatusNotifier& operator=(const BufferStatusNotifier&) = delete;

    ZidadMutex m_mutex;  // guards m_request
    SpaceAvailableRequest m_request;
};

}  // namespace quolt

#endif
