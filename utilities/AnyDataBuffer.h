// AnyDataBuffer: a block of bytes that can be read in place.
#ifndef UTILITIES_ANYDATABUFFER_H
#define UTILITIES_ANYDATABUFFER_H

class AnyDataBuffer {
public:
    virtual ~AnyDataBuffer() {}
    // The first byte (may be null when there are none).
    virtual const unsigned char* buffer() const = 0;
    // Number of bytes.
    virtual unsigned size() const = 0;
};

#endif
