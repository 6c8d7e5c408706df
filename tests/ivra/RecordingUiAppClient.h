// The UI application's side of the control task for its tests: every video call is logged with
// its decoder set (and a value where one matters), the last window and scaling set are kept, and
// the answers are the test's.
#ifndef TESTS_IVRA_RECORDINGUIAPPCLIENT_H
#define TESTS_IVRA_RECORDINGUIAPPCLIENT_H

#include "ivra/AnyUIAppClient.h"

#include <string>
#include <vector>

namespace ivratest {

// Stands in for the UI application by funnelling nearly every video call through log(), which
// appends one text entry and returns the shared answer flag, so a test sets answer first, lets the
// code under test run, then compares what take() hands back. The observer calls, the plain getters
// and the SRM call bypass the log and return fixed values or fields the test sets.
class RecordingUi : public AnyUIAppClient {
public:
    bool requestVideo() override { return log("requestVideo"); }
    bool releaseVideo() override { return log("releaseVideo"); }
    AnyVideoInterface* videoInterface() override { return nullptr; }
    // Accepted whatever answer holds; the observer is not kept, so no event reaches it from here.
    bool attachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override { return true; }
    bool dettachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override { return true; }
    bool selectVideoPid(DecoderSet s, int pid, ZAZ_VideoStreamType) override { return log("selectVideoPid", s, pid); }
    bool deselectVideoPid(DecoderSet s) override { return log("deselectVideoPid", s); }
    // The output window is stored before the answer is given, so a refused call changes it too.
    bool setVideoPosition(DecoderSet s, const IVRARect&, const IVRARect& out) override {
        output = out;
        return log("setVideoPosition", s);
    }
    // The rectangles are left as the caller passed them, even when the answer is true.
    bool getVideoPosition(DecoderSet s, IVRARect&, IVRARect&) override { return log("getVideoPosition", s); }
    // Only the width reaches the log: 1280 by 720 ends in " 1280".
    bool setNativeResolution(DecoderSet s, unsigned w, unsigned) override { return log("setNativeResolution", s, static_cast<int>(w)); }
    // A false answer turns into a width of 0, the failing case for a caller that gets no bool.
    unsigned getDecodeWidth(DecoderSet s) override { return log("getDecodeWidth", s) ? 720 : 0; }
    unsigned getDecodeHeight(DecoderSet s) override { return log("getDecodeHeight", s) ? 576 : 0; }
    bool isVideoDecodingPresent(DecoderSet s) override { return log("isVideoDecodingPresent", s); }
    bool isVideoProgressive() override { return log("isVideoProgressive"); }
    bool freezeVideo(DecoderSet s, ZAZ_FreezeMode mode) override { return log("freezeVideo", s, mode); }
    bool setVideoEncodingMode(DecoderSet s, ZAZ_VideoEncodingMode m) override { return log("setVideoEncodingMode", s, static_cast<int>(m)); }
    bool encodingCapability(DecoderSet s, unsigned*) override { return log("encodingCapability", s); }
    bool videoEncodingMode(DecoderSet s, ZAZ_VideoEncodingMode&) override { return log("videoEncodingMode", s); }
    TVAspectRatio getTVAspectRatio() override { return tvAspect; }
    // Does not change tvAspect, so getTVAspectRatio() goes on returning what the test put there.
    bool setTVAspectRatio(TVAspectRatio ratio) override { return log("setTVAspectRatio", DECODER_SET_MAIN, static_cast<int>(ratio)); }
    bool getVideoAspectRatio(ZAZ_VideoAspectRatio&) override { return log("getVideoAspectRatio"); }
    bool getVideoExactAspectRatio(float&) override { return log("getVideoExactAspectRatio"); }
    // The flag is missing from the log entry; read it from scaling, which is shared by all decoder
    // sets.
    bool setVideoScalingEnabled(DecoderSet s, bool enabled) override {
        scaling = enabled;
        return log("setVideoScalingEnabled", s);
    }
    bool setAFDEnabled(DecoderSet s, bool) override { return log("setAFDEnabled", s); }
    bool setVideoDisplayFormat(DecoderSet s, VideoDisplayFormat) override { return log("setVideoDisplayFormat", s); }
    bool getVideoConversionScheme(DecoderSet s, VideoConversion&) override { return log("getVideoConversionScheme", s); }
    bool setVideoConversionScheme(DecoderSet s, const VideoConversion&) override { return log("setVideoConversionScheme", s); }
    bool performDisplayScaling(DecoderSet s, bool) override { return log("performDisplayScaling", s); }
    bool setDisplayScalingMode(DecoderSet s, DisplayScalingConversionMode) override { return log("setDisplayScalingMode", s); }
    bool setVideoDecoderConversionAndSignalling(DecoderSet s, const VideoDecoderConversionAndSignalling&) override {
        return log("setVideoDecoderConversionAndSignalling", s);
    }
    int setHDMI_HDCP_SRM(const uint8_t*, int) override { return srmCode; }
    int getOSDWidth() override { return 1920; }
    int getOSDHeight() override { return 1080; }

    // A negative value counts as none and is left out: pid 256 adds " 256" after the set's number,
    // pid -1 adds nothing. Calls without a decoder set are logged under DECODER_SET_MAIN.
    bool log(const std::string& call, DecoderSet set = DECODER_SET_MAIN, int value = -1) {
        calls.push_back(call + " " + std::to_string(set) + (value >= 0 ? " " + std::to_string(value) : ""));
        return answer;
    }
    // Swapping with an empty vector also clears the log, so the next take() returns only later
    // calls, in the order made.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::string> calls;
    IVRARect output;       // the last video window set
    bool scaling = false;  // the last scaling set
    bool answer = true;
    TVAspectRatio tvAspect = 1;
    int srmCode = 0;
};

}  // namespace ivratest

#endif
