// AnyMediaDataSink: the meeting point through which a producer pushes stream data to the one
// registered consumer (the newest media player interface).
#ifndef IVRA_ANYMEDIADATASINK_H
#define IVRA_ANYMEDIADATASINK_H

class AnyMediaDataConsumer;
class AnyStreamData;

class AnyMediaDataSink {
public:
    // The consumer's answer; 0 without a consumer.
    virtual int sendData(unsigned stream, AnyStreamData* data, bool endOfStream) = 0;
    // Replaces the registered consumer.
    virtual void registerDataConsumer(AnyMediaDataConsumer* consumer) = 0;
    // Clears the registration when it holds consumer; returns the consumer that was registered.
    virtual AnyMediaDataConsumer* unregisterDataConsumer(AnyMediaDataConsumer* consumer) = 0;
    virtual ~AnyMediaDataSink() {}
};

#endif
