// A media player interface that records what it is asked: the parameters set, the streams
// selected, its position in seconds; its file details, error and answers are the test's.
#ifndef TESTS_HBB_SOLVANE_SRC_FAKEMEDIAPLAYERINTERFACE_H
#define TESTS_HBB_SOLVANE_SRC_FAKEMEDIAPLAYERINTERFACE_H

#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "media/MediaPlayerParam.h"
#include "media/MediaPlayerPlaybackStateHelper.h"

#include <string>
#include <vector>

namespace hbbplayertest {

// Stands in for the receiver's media player so that a test can steer the answers and read back the
// requests. Streams and parameters go into lists in the order of the calls, and plays, stops and
// file detail queries are only counted. Duration, file details, position and error come from
// public fields that the test may set at any point. Nothing plays: the position moves only through
// setPosition or the test. The DLNA, byte position and source calls have fixed answers that refuse
// or are empty.
class FakeMediaPlayerInterface : public AnyMediaPlayerInterface {
public:
    // One call of selectStream. The address is copied, so the caller's text need not outlive the
    // call, but it must not be null, since a std::string is built from it.
    struct Selection {
        std::string url;
        int type;
        int index;
    };
    // In the order of the calls, repeats included; a test for a single setting has to allow for
    // the others around it.
    std::vector<std::string> params;  // "type=value"
    std::vector<Selection> selections;
    MediaFileDetails details;
    int detailQueries = 0;
    int plays = 0;
    int stops = 0;
    unsigned position = 0;
    int error = 0;
    // With this false, setParam still records the parameter before it fails; selectionsSucceed
    // works the same way for selectStream.
    bool paramsSucceed = true;
    bool selectionsSucceed = true;

    // Whole seconds, as the receiver's media player interface gives them.
    bool getPosition(unsigned* p) override { *p = position; return true; }
    // Taken from the same details that getFileDetails hands out, so the two cannot disagree.
    bool getDuration(unsigned* d) override { *d = details.duration(); return true; }
    bool getPositionInBytes(zidad_uint64s*) override { return false; }
    bool getSizeInBytes(zidad_uint64s*) override { return false; }
    bool getSupportedSeekModes(bool*, bool*) override { return false; }
    bool selectStream(const char* url, ZAZ_MediaPlayerStreamType type, int index, void*) override {
        selections.push_back({url, int(type), index});
        return selectionsSucceed;
    }
    bool play(bool) override { ++plays; return true; }
    bool stop() override { ++stops; return true; }
    bool setSpeed(int) override { return true; }
    // Stays 1 whatever setSpeed was given, which accepts each speed and keeps none.
    int getSpeed() override { return 1; }
    bool setPosition(unsigned p) override { position = p; return true; }
    bool setTimeCorrection(ZAZ_MediaPlayerStreamType, int) override { return false; }
    // The address is ignored: each file has the same details, and the counter shows how often they
    // were asked for.
    bool getFileDetails(const char*, MediaFileDetails& out, void*) override {
        ++detailQueries;
        out = details;
        return true;
    }
    unsigned getTotalPlaybackTime() override { return 0; }
    void setLanguagePreference(const LanguageCode&) override {}
    void setLanguageTable(int) override {}
    bool isRewindSupported() override { return false; }
    bool isPlayingFileCodecDivx() override { return false; }
    bool getBufferingStatus(ZAZ_MediaPlayerBufferingStatus*) override { return false; }
    void setAVSync(bool) override {}
    bool setParam(MediaPlayerParam* param) override {
        std::string value;
        // The class of the parameter decides how its value is written, as dynamic_cast gives null
        // for the others. A true bool parameter of type 3 becomes "3=true"; a parameter of none of
        // the three classes leaves the value empty, "3=".
        if (auto* i = dynamic_cast<MediaPlayerIntParam*>(param)) value = std::to_string(i->getValue());
        if (auto* c = dynamic_cast<MediaPlayerCharParam*>(param)) value = c->getValue();
        if (auto* b = dynamic_cast<MediaPlayerBoolParam*>(param)) value = b->getValue() ? "true" : "false";
        params.push_back(std::to_string(int(param->getType())) + "=" + value);
        return paramsSucceed;
    }
    int getError() override { return error; }
    // Gives the fake's own helper by reference, so it is valid only as long as the fake, and a
    // change made through it shows in the next call.
    MediaPlayerPlaybackStateHelper& getStateHelper() override { return m_state; }
    int getAudioStreamType() override { return 0; }
    void disableInteractiveOSDPlanes() override {}
    bool getDurationDlnaDmp(const IVRADlnaMediaObjectPtr&, unsigned*) override { return false; }
    bool setPositionInBytes(const zidad_uint64s*) override { return false; }
    bool getFileDetailsDlnaDmp(const IVRADlnaMediaObjectPtr&, MediaFileDetails&) override { return false; }
    bool playVideoDlnaDmp(const IVRADlnaMediaObjectPtr&) override { return false; }
    bool playVideoDlnaDmr(const IVRADlnaDmrSessionPtr&) override { return false; }
    UString getUrlDlna(const IVRADlnaMediaObjectPtr&) override { return UString(); }
    bool playAudioDlnaDmp(const IVRADlnaMediaObjectPtr&) override { return false; }
    bool playAudioDlnaDmr(const IVRADlnaDmrSessionPtr&) override { return false; }
    bool attachSource(unsigned) override { return false; }
    bool detachSource(unsigned) override { return false; }
    bool initialise() override { return true; }

private:
    MediaPlayerPlaybackStateHelper m_state;
};

}  // namespace hbbplayertest

#endif
