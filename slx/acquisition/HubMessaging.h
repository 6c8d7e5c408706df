// What the SI hubs' threads share around their queues: posting a message until the queue takes
// it, and emptying the queue when the thread ends (section buffers go back to their pools).
#ifndef SLX_HUBMESSAGING_H
#define SLX_HUBMESSAGING_H

#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/core/Timestamp.h"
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

// Waits up to waitMs for a message. When none came, or it is not a section, and no section has
// arrived for silenceMs, restart() requests the hub's filters again. lastSection is the arrival
// time of the last section, set here when a section comes.
template <class Restart>
AnyMessage* receiveWatchingSilence(MessageQueue& queue, unsigned waitMs, Timestamp& lastSection, unsigned silenceMs, Restart restart) {
    AnyMessage* message = queue.receive(static_cast<int>(waitMs));
    if (message != nullptr && message->type() == SectionMessage::MessageType) {
        lastSection.setToNow();
    } else if (lastSection.isOlderThan(silenceMs, ZIDAD_Time())) {
        restart();
        lastSection.setToNow();
    }
    return message;
}

// Gives a section message's buffer back to the pool that lent it.
inline void release(const SectionMessage& section) { section.filterPool()->releaseBuffer(section.data()); }

}  // namespace hubmessaging

#endif
