// A renderer presents decoded packets when the reference clock reaches their time.
#ifndef MEDIA_FRAMEWORK_ANYRENDERER_H
#define MEDIA_FRAMEWORK_ANYRENDERER_H

namespace Media {

class AnyDecodedPacket;
class AnyReferenceClock;
class AnyClock;

class AnyRenderer {
public:
    virtual ~AnyRenderer() = default;
    virtual bool canRender(int streamType) = 0;
    virtual bool openRenderer(AnyReferenceClock* clock) = 0;
    virtual void closeRenderer() = 0;
    // Abandons what is pending.
    virtual bool cancel() = 0;
    virtual bool resetRenderer() = 0;
    virtual bool pause(bool paused) = 0;
    // True when presented; false when cancelled.
    virtual bool render(AnyDecodedPacket* packet) = 0;
    virtual void waitForLastPacket() = 0;
    virtual AnyClock* clock() = 0;
    virtual bool isEmbeddedRenderer() = 0;
};

}  // namespace Media

#endif
