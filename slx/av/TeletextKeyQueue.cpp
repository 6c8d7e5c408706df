/*
 * Wraps each key in an OS message, with a tag in word 0 and the key code in word 1; until
 * initialise has made the queue, posted keys are dropped.
 */
#include "slx/av/TeletextKeyQueue.h"

#include "utilities/os/zidad_os.h"

TeletextKeyQueue::TeletextKeyQueue() : m_queue(nullptr) {}

TeletextKeyQueue::~TeletextKeyQueue() {
    if (m_queue != nullptr) ZIDAD_MessageQueueDestroy(m_queue);
}

bool TeletextKeyQueue::initialise() {
    if (m_queue == nullptr) m_queue = ZIDAD_MessageQueueCreate(CAPACITY);
    return m_queue != nullptr;
}

bool TeletextKeyQueue::postKey(ZAZ_keypressId key) {
    ZIDAD_Message message = {{uintptr_t(KEY_MESSAGE), uintptr_t(key), 0}};
    if (m_queue != nullptr) ZIDAD_MessageSend(m_queue, &message, 0);
    return true;
}

bool TeletextKeyQueue::getKey(ZAZ_keypressId* key) {
    ZIDAD_Message message = {};
    // A message with another tag is also taken off the queue, and reported as no key.
    if (m_queue == nullptr || ZIDAD_MessageGet(m_queue, &message, 0) != 1 || message.word[0] != KEY_MESSAGE) return false;
    if (key != nullptr) *key = static_cast<ZAZ_keypressId>(message.word[1]);
    return true;
}
