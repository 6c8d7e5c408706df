// A video interface that records the calls the resource managers and the UI client make, for
// the arbitration and UI client tests.
#ifndef TESTS_SLX_AV_RECORDINGVIDEO_H
#define TESTS_SLX_AV_RECORDINGVIDEO_H

#include "slx/av/AnyVideoIF.h"

#include <string>
#include <vector>

namespace resourcetest {

// Stands in for the video interface and keeps a text log of the control calls made on it.
// Starting, stopping, showing, hiding, freezing, I-frame and position calls go through note(),
// which appends one entry to calls, so a test can compare both which calls came and their order.
// The remaining setters succeed without leaving an entry, and the getters answer with constants,
// except for the stream source, which is really stored.
class RecordingVideo : public AnyVideoIF {
public:
    std::vector<std::string> calls;
    ZAZ_DeviceSource source = ZAZ_DeviceSource(0);

    bool open() override { return true; }
    void close() override {}
    // The comma expression stores the source first and then yields true; no entry is logged, so a
    // test checks it through source.
    bool setTransportStreamSource(ZAZ_DeviceSource s) override { return source = s, true; }
    ZAZ_DeviceSource getTransportStreamSource() override { return source; }
    // The entry is a bare "start" whatever PID, stream type or decryption data came in, so a test
    // cannot tell two starts apart.
    bool startDVBVideo(unsigned, unsigned, const SolvaneIcsDecryptionData*) override { return note("start"); }
    bool startNonDVBVideo() override { return true; }
    bool stopVideo() override { return note("stop"); }
    bool showVideo(ClientID c) override { return note("show" + std::to_string(int(c))); }
    bool hideVideo(ClientID c) override { return note("hide" + std::to_string(int(c))); }
    bool isVideoShowing() override { return true; }
    // Constant even after startDVBVideo(); 0x2000 is one past the largest 13-bit PID, 0x1FFF.
    unsigned getVideoPid() override { return 0x2000; }
    unsigned getVideoStreamType() override { return 0; }
    bool resetAFD() override { return true; }
    // Client number and state are joined without a separator: client 1 with true gives
    // "freeze1on".
    bool freezeVideo(ClientID c, bool f) override { return note("freeze" + std::to_string(int(c)) + (f ? "on" : "off")); }
    // Logs the size alone, "load1200" for 1200 bytes; the data is never read.
    bool loadIframe(const unsigned char*, long size, ZAZ_VideoStreamType) override { return note("load" + std::to_string(size)); }
    bool showIframe() override { return note("showIframe"); }
    bool hideIframe() override { return note("hideIframe"); }
    bool updatePosition() override { return note("updatePosition"); }
    bool bringToFront() override { return true; }
    bool sendToBack() override { return true; }
    bool setVideoEncodingMode(ZAZ_VideoEncodingMode) override { return true; }
    bool encodingCapability(unsigned*) override { return true; }
    ZAZ_VideoEncodingMode videoEncodingMode() override { return ZAZ_VideoEncodingMode(1); }
    ZAZ_VideoAFD getAFD() override { return ZAZ_VideoAFD(-1); }
    ZAZ_VideoAspectRatio getVideoAspectRatio() override { return ZAZ_VideoAspectRatio(-1); }
    float getVideoExactAspectRatio() override { return 0; }
    bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode) override { return true; }
    bool setWSSMode(const URect&) override { return true; }
    bool getCurrentDfc(DecoderFormatConversion&) override { return false; }
    ZAZ_VideoTVZoomMode getCurrentTVZoomMode() override { return ZAZ_VideoTVZoomMode(1); }
    void attach(AnyVideoIFEventsObserver&) override {}
    void detach(AnyVideoIFEventsObserver&) override {}
    void attach(AnyDFCObserver&) override {}
    void detach(AnyDFCObserver&) override {}
    void attach(AnyExternalVideoEventsObserver&) override {}
    void detach(AnyExternalVideoEventsObserver&) override {}
    bool isVideoProgressive() override { return false; }
    unsigned getDecodeWidth() override { return 720; }
    unsigned getDecodeHeight() override { return 576; }
    bool isVideoDecodingPresent() override { return true; }
    bool notifyVideoDecodingStarted(unsigned, unsigned) override { return true; }
    bool setVideoDisplayFormat(VideoDisplayFormat) override { return true; }

private:
    // Returns true for every call, so callers always take their success path.
    bool note(const std::string& call) {
        calls.push_back(call);
        return true;
    }
};

}  // namespace resourcetest

#endif
