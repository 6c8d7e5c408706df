// AnyDiruSectionConsumer: the user data of a DSM-CC section filter. The host's section threads
// call it (through the filter description's call-backs); it touches only the buffer pool and the
// engine's queue and never waits.
#ifndef SLX_DSMCC_ANYDIRUSECTIONCONSUMER_H
#define SLX_DSMCC_ANYDIRUSECTIONCONSUMER_H

class AnyDiruSectionConsumer {
public:
    // A buffer for a section of size bytes, or null (the section is lost).
    virtual unsigned char* requestBuffer(unsigned size) = 0;
    // A lent buffer holds one section of the PID.
    virtual void sectionReady(unsigned pid, unsigned char* buffer) = 0;
    // A lent buffer comes back.
    virtual void releaseBuffer(unsigned char* buffer) = 0;
    virtual ~AnyDiruSectionConsumer() {}
};

#endif
