// AnyStreamBufferConsumer: where a StreamBuffer hands its whole records.
#ifndef UTILITIES_ANYSTREAMBUFFERCONSUMER_H
#define UTILITIES_ANYSTREAMBUFFERCONSUMER_H

class AnyStreamBufferConsumer {
public:
    // Takes n bytes; true when they were taken.
    virtual bool consume(const unsigned char* bytes, unsigned long n) = 0;
    virtual ~AnyStreamBufferConsumer() {}
};

#endif
