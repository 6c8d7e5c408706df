// quolt::AnyCircularBuffer: a byte stream ring that keeps already-read bytes for re-reading
// until they are overwritten. Positions given to moveRead, moveWrite and setWriteLimitStart are
// offsets within the retained window, 0 being the oldest byte still held.
#ifndef UTILITIES_ANYCIRCULARBUFFER_H
#define UTILITIES_ANYCIRCULARBUFFER_H

namespace quolt {

class AnyCircularBuffer {
public:
    // How writing is limited: LIMIT_UNREAD caps the unread bytes at the write limit;
    // LIMIT_FROM_START keeps the write position within the write limit counted from the limit
    // start; any other value sets no limit (the fixed underlying type makes every value valid).
    enum LimitMode : unsigned { LIMIT_UNREAD = 0, LIMIT_FROM_START = 1, LIMIT_NONE = 2 };

    virtual unsigned size() const = 0;
    // All or nothing; dropped tells how many retained bytes the write pushed out.
    virtual bool write(const void* bytes, unsigned n, unsigned& dropped) = 0;
    virtual bool read(void* destination, unsigned n) = 0;
    virtual unsigned readAny(void* destination, unsigned n) = 0;
    virtual void clear() = 0;
    virtual bool moveRead(unsigned position) = 0;
    virtual bool moveWrite(unsigned position) = 0;
    virtual void setWriteLimit(unsigned n) = 0;
    virtual void setWriteLimitMode(LimitMode mode) = 0;
    virtual bool setWriteLimitStart(unsigned position) = 0;
    virtual ~AnyCircularBuffer() {}
};

}  // namespace quolt

#endif
