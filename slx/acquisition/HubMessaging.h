// What the SI hubs' threads share around their queues: posting a message until the queue takes
// it, and emptying the queue when the thread ends (section buffers go back to their pools).
#ifndef SLX_HUBMESSAGING_H
#define SLX_HUBMESSAGING_H

#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/SectionMessage.h"
#include "utilities/MessageQueue.h"
#include "utilities/os/zidad_os.h"

namespace hubmessaging {

// Posts the message without waiting, trying again every retryMs while the queue is full.
inline void postUntilAccepted(MessageQueue& queue, AnyMessage* message, unsigned retryMs) {
    while (!queue.send(message, false)) ZIDAD_Sleep(retryMs);
}

// Posts without waiting; a refused message is deleted. True when the queue took it.
inline bool postOrDrop(MessageQueue& queue, AnyMessage* message) {
    if (queue.send(message, false)) return true;
    delete message;
    return false;
}

// Takes every message left without waiting, gives section buffers back and deletes them all.
inline void drain(MessageQueue& queue) {
    while (AnyMessage* left = queue.receive(0)) {
        if (left->type() == SectionMessage::MessageType) {
            SectionMessage* section = static_cast<SectionMessage*>(left);
            section->filterPool()->releaseBuffer(section->data());
        }
        delete left;
    }
}

// Gives a section message's buffer back to the pool that lent it.
inline void release(const SectionMessage& section) { section.filterPool()->releaseBuffer(section.data()); }

}  // namespace hubmessaging

#endif
