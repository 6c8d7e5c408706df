// AnyMediaDataConsumer: takes stream data pushed through the media data sink.
#ifndef IVRA_ANYMEDIADATACONSUMER_H
#define IVRA_ANYMEDIADATACONSUMER_H

class AnyStreamData;

class AnyMediaDataConsumer {
public:
    virtual int writeData(unsigned stream, AnyStreamData* data, bool endOfStream) = 0;
    virtual ~AnyMediaDataConsumer() {}
};

#endif
