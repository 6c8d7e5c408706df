// hal::AnySource: a sequential source of the bytes of a picture, read by the image decoders.
#ifndef HAL_ANYSOURCE_H
#define HAL_ANYSOURCE_H

namespace hal {

class AnySource {
public:
    enum Status { Success = 0, ReadError = 1, EndOfData = 2, BadParameter = 3, OutOfMemory = 4, OperationFail = 5 };

    virtual ~AnySource() {}

    virtual Status init() = 0;
    // Up to wanted bytes into destination; got tells how many came.
    virtual Status read(void* destination, unsigned int wanted, unsigned int& got) = 0;
    virtual Status done() = 0;
    // The bytes not yet read.
    virtual unsigned int getSize() const = 0;
    // The first byte not yet read.
    virtual const void* getBuffer() const = 0;

    // The text the PNG decoder reports for a status ("unknown AnySource::Status value" for any other
    // value).
    static const char* statusText(int status);
};

}  // namespace hal

#endif
