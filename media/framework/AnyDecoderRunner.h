// A decoder runner joins one decoder and one renderer for one stream type of a data path.
#ifndef MEDIA_FRAMEWORK_ANYDECODERRUNNER_H
#define MEDIA_FRAMEWORK_ANYDECODERRUNNER_H

#include <cstdint>

namespace Media {

class AnyDecoder;
class AnyRenderer;
class AnyRawPacket;

enum RunnerEvent { RUNNER_FINISHED = 0, RUNNER_FAILED = 1 };
enum QueueAnswer { QUEUED = 0, NOT_QUEUED = 1, QUEUE_INTERRUPTED = 2 };

class AnyDecoderRunnerObserver {
public:
    virtual ~AnyDecoderRunnerObserver() = default;
    virtual void notify(int streamType, RunnerEvent event) = 0;
};

class AnyDecoderRunner {
public:
    virtual ~AnyDecoderRunner() = default;
    virtual bool init(AnyDecoder* decoder, AnyRenderer* renderer, AnyDecoderRunnerObserver* observer, int streamType) = 0;
    // QUEUED, NOT_QUEUED or QUEUE_INTERRUPTED (unlocked while waiting for room).
    virtual int queueRawPacket(AnyRawPacket* packet) = 0;
    virtual void setTimeCorrection(int32_t ms) = 0;
    virtual uint32_t getOriginalTimeFromCorrected(uint32_t ms) = 0;
    virtual bool flush() = 0;
    virtual void unlock() = 0;
    virtual bool pause(bool paused) = 0;
    virtual void noMoreData() = 0;
    virtual int64_t nextPacketPosition() = 0;
    virtual int64_t lastPacketPosition() = 0;
    virtual int64_t lastPacketPositionNonBlocking() = 0;
};

}  // namespace Media

#endif
