// A porting-layer video interface that keeps what it is told and answers what a test sets: the
// decoded picture's size, aspect ratio and AFD, the source, and the calls it saw as text.
#ifndef TESTS_SLX_AV_FAKEZAZVIDEOIF_H
#define TESTS_SLX_AV_FAKEZAZVIDEOIF_H

#include "slx/av/AnyZazVideoIF.h"

#include <mutex>
#include <string>
#include <vector>

// Plain public fields hold the answers, and most overrides just return one of them or a constant.
// The calls a test may want to check go through log(), which appends a line of text and passes
// back the result the override should give. A test sets the fields, hands the object to the code
// under test, then reads the record with calls() or count() and empties it with clear(). The mutex
// covers the list of calls alone; the fields are read and written without it.
class FakeZazVideoIF : public AnyZazVideoIF {
public:
    // Keeps the listener's address, not a copy, so the listener must live as long as a test
    // reports through it. close() does not reset the pointer.
    bool open(AnyZazVideoStatusListener& l) override {
        listener = &l;
        return true;
    }
    void close() override {}
    unsigned getDeviceNumber() const override { return 0; }
    unsigned getDecodeWidth() const override { return width; }
    unsigned getDecodeHeight() const override { return height; }
    ZAZ_VideoAspectRatio getVideoAspectRatio() const override { return aspect; }
    float getVideoExactAspectRatio() const override { return 0; }
    ZAZ_VideoAFD getAfd() const override { return afd; }
    ZAZ_VideoEncodingMode getVideoEncodingMode() const override { return 1; }
    // Both pointers are written without a null check. The answer is fixed and does not follow
    // width and height.
    bool getFullScreenOutputResolution(unsigned* w, unsigned* h) const override {
        *w = 720;
        *h = 576;
        return true;
    }
    // A one-shot flag: after a test sets formatChanged, the first call returns true and resets it,
    // and the next returns false.
    bool updateVideoFormatParamsFromStream() override {
        bool changed = formatChanged;
        formatChanged = false;
        return changed;
    }
    bool setTransportStreamSource(ZAZ_DeviceSource s) override {
        source = s;
        return true;
    }
    ZAZ_DeviceSource getTransportStreamSource() const override { return source; }
    // For pid 100 and type 2 the record reads "start 100 2". The line is added even when
    // startResult is false, so a refused start can still be counted.
    bool startVideo(unsigned pid, unsigned type) override { return log("start " + std::to_string(pid) + " " + std::to_string(type), startResult); }
    bool bringToFront() override { return true; }
    bool sendToBack() override { return true; }
    bool stopVideo() override { return log("stop", true); }
    void resetAFD() override { log("resetAFD", true); }
    bool loadIframe(const unsigned char*, long, ZAZ_VideoStreamType) override { return log("load", true); }
    bool showIframe() override { return log("show iframe", true); }
    bool hideIframe() override { return log("hide iframe", true); }
    bool setVideoEncodingMode(ZAZ_VideoEncodingMode) override { return true; }
    // Returns true but writes nothing through the pointer; the caller's variable keeps its value.
    bool encodingCapability(unsigned*) override { return true; }
    // The first argument is left out of the record, so calls that differ in it alone look the
    // same.
    bool setScartAspectRatio(unsigned, ZAZ_ScartAspectRatio r) override { return log("scart " + std::to_string(r), true); }
    bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode c) override { return log("wss " + std::to_string(c), true); }
    bool setWSSSubtitles(ZAZ_WSS_Subtitles s) override { return log("wss subtitles " + std::to_string(s), true); }
    bool updatePosition(const ZAZ_DisplayWindow*, const ZAZ_DisplayWindow*) override { return log("position", true); }
    bool showVideo() override { return log("show", true); }
    bool hideVideo() override { return log("hide", true); }
    bool isVideoStreamTypeSupported(unsigned) override { return typeSupported; }
    bool setNonLinearScaling(bool) override { return true; }
    bool isVideoDecodingPresent() override { return true; }
    bool isVideoProgressive() override { return false; }
    bool setVideoDisplayFormat(VideoDisplayFormat) override { return true; }

    // Returns a copy made under the lock, so a test can walk it while another thread goes on
    // logging.
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return log_;
    }
    // Matches the whole text: count("start") does not find "start 100 2". The comparison yields 0
    // or 1, which is added to n.
    unsigned count(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex);
        unsigned n = 0;
        for (const std::string& c : log_) n += c == call;
        return n;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        log_.clear();
    }

    AnyZazVideoStatusListener* listener = nullptr;
    unsigned width = 720, height = 576;
    ZAZ_VideoAspectRatio aspect = ZAZ_VIDEO_ASPECT_4_3;
    ZAZ_VideoAFD afd = ZAZ_VIDEO_AFD_NONE;
    ZAZ_DeviceSource source = 0;
    bool formatChanged = false;
    bool startResult = true;
    bool typeSupported = true;

private:
    bool log(const std::string& call, bool result) {
        std::lock_guard<std::mutex> lock(mutex);
        log_.push_back(call);
        return result;
    }
    // Not recursive, so code that holds it must not call log(). It is also not mutable, which is
    // why calls() and count() are not const and why the const getters cannot log.
    std::mutex mutex;
    std::vector<std::string> log_;
};

#endif
