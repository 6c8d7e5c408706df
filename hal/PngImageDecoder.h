// hal::PngImageDecoder: the PNG decoder of a graphics factory. Each picture is decoded by a
// PngImageDecoderImpl; the first frame on the caller's thread. An animated picture decoded with a
// frame call-back keeps its implementation in the list of running animations, which the thread
// "PngImageDecoderTask<n>" looks at every 10 ms: each whose frame delay has passed decodes its
// next frame and calls the call-back, on that thread with the list's lock and the
// implementation's lock held (the call-back must not stop decodings). stopDecoding(context) ends
// the animations whose first call-back context is the given one; the owner of an animated image
// calls it before deleting the image. Without a call-back nobody could stop the animation before
// deleting the image, so such a picture is shown on its first frame only.
//
// Frame delays count on the step clock (utilities/StepClock.h), which a test can stop and move:
// while it is stopped the thread looks every 10 ms, so that frames fall due as the test moves it.
#ifndef HAL_PNGIMAGEDECODER_H
#define HAL_PNGIMAGEDECODER_H

#include "hal/AnyImageDecoder.h"
#include "hal/PngImageDecoderImpl.h"
#include "utilities/ZidadMessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <functional>
#include <vector>

namespace hal {

class PngImageDecoder : public AnyImageDecoder, public ZidadThreadTarget {
public:
    // Starts the thread when asked to.
    explicit PngImageDecoder(bool startThread);
    // Ends the thread, then deletes every running animation.
    ~PngImageDecoder() override;

    int initialize() override { return Done; }
    // Forwards to startDecoding.
    int decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                    ImageFrameCallback callback, void* first, void* second) override;
    virtual int startDecoding(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                              ImageFrameCallback callback, void* first, void* second);
    virtual void stopDecoding(void* first);
    // Runs settle(image) on an image whose decoding just started while no later frame can be
    // decoded into it (the list's lock held), e.g. the factory's conversion of the first frame,
    // and gives its result. A null result means the image is gone: its animation ends there.
    AnyMutableImage* settleFirstFrame(AnyMutableImage* image, const std::function<AnyMutableImage*(AnyMutableImage*)>& settle);
    void threadMain() override;

    // When not started: the queue of 10 messages and the mutex, then the thread.
    bool threadStart();
    // When started: a message of first word 0 ends the thread, which is waited for.
    void threadEnd();

    bool started() const { return m_started; }
    // The animations in the list.
    unsigned runningAnimations() const;
    // Rounds the thread has completed (each looks at every animation once).
    unsigned rounds() const { return m_rounds.load(); }

private:
    // How long the thread may sleep before it must look again (-1: until woken).
    int sleepMs();
    // Finishes and deletes the animations chosen; the caller holds m_mutex.
    void endAnimationsLocked(const std::function<bool(const PngImageDecoderImpl&)>& which);

    PngImageDecoder(const PngImageDecoder&) = delete;
    PngImageDecoder& operator=(const PngImageDecoder&) = delete;

    std::vector<PngImageDecoderImpl*> m_animations;  // guarded by m_mutex
    ZidadMessageQueue m_queue;
    ZidadThread m_thread;
    mutable ZidadMutex m_mutex;
    bool m_started;
    std::atomic<bool> m_ending;
    std::atomic<unsigned> m_rounds;
};

}  // namespace hal

#endif
