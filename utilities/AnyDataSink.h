// AnyDataSink: something bytes are written to (HTTP responses, interaction-channel streams).
#ifndef UTILITIES_ANYDATASINK_H
#define UTILITIES_ANYDATASINK_H

class AnyDataSink {
public:
    // Announces the start of a transfer; the number and the flag belong to the producer.
    virtual void writeStart(unsigned number, bool flag) = 0;
    // Offers n bytes; returns how many were taken.
    virtual unsigned write(const void* bytes, unsigned n) = 0;
    virtual ~AnyDataSink() {}
};

#endif
