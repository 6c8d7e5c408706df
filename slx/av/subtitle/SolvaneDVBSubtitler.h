// SolvaneDVBSubtitler: the DVB subtitle decoder. The porting layer's PES capture hands the
// stream's data to a call-back that only copies it onto the data queue; the handler thread
// ("Subtitle_Handler_Task") parses it into segments (PESProc) in the segment ring and posts each
// to the segment queue; the renderer thread ("SubtitleRenderer") gathers, times and draws them
// (DVBRenderer). Show, hide and reset are round trips on the control and reply queues, serialised
// by the control mutex; the decoder mutex serialises the data path with resets.
//
// Message codes: data queue 0 stop, 1 data, 2 data after a discontinuity, 3 reset; segment queue
// 300 a segment, 301 the first since the parser restarted; control queue 600 terminate, 601
// reset, 603 show, 605 hide, 607 redraw (no reply); replies 602, 604, 606.
//
// The lifecycle resume (the plane given back after a menu held it, cleared) asks the renderer to
// draw the page on screen again, so that the subtitles do not stay blank until the next display
// set; it does not wait for the drawing.
#ifndef SLX_AV_SUBTITLE_SOLVANEDVBSUBTITLER_H
#define SLX_AV_SUBTITLE_SOLVANEDVBSUBTITLER_H

#include "porting/media/zaz_tpdata.h"
#include "slx/av/subtitle/AnyDVBSubtitler.h"
#include "utilities/CircBuf.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <memory>

class DVBRenderer;
class PESProc;
class SubtitlerTester;

class SolvaneDVBSubtitler : public AnyDVBSubtitler, public ZidadThreadTarget {
public:
    enum {
        DATA_QUEUE = 100, SEGMENT_QUEUE = 256, CONTROL_QUEUE = 2, REPLY_QUEUE = 1,
        LARGE_RING = 204800, SMALL_RING = 49152,
        STOP = 0, DATA = 1, DISCONTINUITY = 2, RESET_RENDER = 3,
        TERMINATE = 600, RESET = 601, RESET_DONE = 602, SHOW = 603, SHOW_DONE = 604, HIDE = 605, HIDE_DONE = 606,
        REDRAW = 607
    };

    explicit SolvaneDVBSubtitler(SubtitlerTester* tester = nullptr);
    ~SolvaneDVBSubtitler() override;

    bool initialise(AnyWSSUpdater* updater, SystemTimeClockIF* clock, bool large) override;
    bool start(unsigned pid, unsigned short compositionPageId, unsigned short ancillaryPageId,
               const SolvaneIcsDecryptionData* decryption) override;
    void stop() override;
    bool show(OSDProxy* proxy) override;
    bool hide() override;
    bool selectSource(ZAZ_DeviceSource source) override;
    void lifecycleSuspendAction() override {}
    void lifecycleResumeAction() override;
    void suspend(bool stopRenderer) override;
    void resume(bool restartRenderer) override;

    // The capture's call-back: copies the data onto the data queue without waiting.
    static void dataCallback(void* self, const uint8_t* data, uint32_t size, uint32_t reserved);
    // The handler thread.
    void threadMain() override;

private:
    class RendererThread;

    void dataPath(const uint8_t* data, unsigned length, bool discontinuity);
    void resetRenderTask();
    // Sends a control code and waits for its reply.
    void controlRoundTrip(unsigned code, void* payload = nullptr);
    bool startRenderer();

    std::atomic<bool> m_running;
    ZidadThread m_handler;
    ZIDAD_MessageQueue* m_dataQueue;
    ZIDAD_MessageQueue* m_segmentQueue;
    ZIDAD_MessageQueue* m_controlQueue;
    ZIDAD_MessageQueue* m_replyQueue;
    CircBuf m_ring;
    std::unique_ptr<PESProc> m_parser;
    std::unique_ptr<DVBRenderer> m_renderer;
    std::unique_ptr<RendererThread> m_rendererThread;
    bool m_rendererStarted;
    ZAZ_TPDataDeviceHandle m_device;
    ZAZ_TPDataHandle m_capture;
    ZAZ_DeviceSource m_source;
    bool m_sourceKnown;
    ZidadMutex m_decoderMutex;
    ZidadMutex m_controlMutex;
    std::atomic<bool> m_suspended;
    bool m_initialised;
    SubtitlerTester* m_tester;
};

#endif
