// AnySectionConsumer: what a filter bank fills. For each section it asks for a buffer of the
// section's size, copies the section in and hands the buffer over; both calls come from the
// bank's distribution thread.
#ifndef SLX_ANYSECTIONCONSUMER_H
#define SLX_ANYSECTIONCONSUMER_H

class AnySectionConsumer {
public:
    // A buffer of at least size bytes, or null (the section is then lost).
    virtual unsigned char* getBuffer(unsigned size) = 0;
    // The buffer holds a whole section of the PID; it is the consumer's again.
    virtual void filledBuffer(unsigned pid, unsigned char* buffer) = 0;
    // A buffer lent but not filled comes back.
    virtual void unusedBuffer(unsigned char* buffer) = 0;
    virtual ~AnySectionConsumer() {}
};

#endif
