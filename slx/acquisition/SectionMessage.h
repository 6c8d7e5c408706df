// SectionMessage (message 0x10): one received section on its way from a filter bank to a hub's
// thread. The buffer belongs to the section filter pool that lent it; the hub gives it back with
// the pool's releaseBuffer after reading it. Deleting the message does not free the buffer.
#ifndef SLX_SECTIONMESSAGE_H
#define SLX_SECTIONMESSAGE_H

#include "utilities/AnyMessage.h"

class SectionFilterPool;

class SectionMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x10;

    SectionMessage(unsigned pid, unsigned char* data, SectionFilterPool* pool, unsigned generation = 0)
        : m_pid(pid), m_data(data), m_pool(pool), m_generation(generation) {}
    int type() const override { return MessageType; }
    unsigned pid() const { return m_pid; }
    unsigned char* data() const { return m_data; }
    SectionFilterPool* filterPool() const { return m_pool; }
    // The pool's filter generation when the section was posted (see SectionFilterPool::isCurrent).
    unsigned generation() const { return m_generation; }

private:
    unsigned m_pid;
    unsigned char* m_data;
    SectionFilterPool* m_pool;
    unsigned m_generation;
};

#endif
