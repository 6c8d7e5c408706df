// A media player interface that records the calls made of it, and an AVMediaPlayer that borrows
// it (counting the hand-outs), for the media browser's player tests.
#ifndef TESTS_APP_MEDIABROWSER_RECORDINGMEDIAPLAYER_H
#define TESTS_APP_MEDIABROWSER_RECORDINGMEDIAPLAYER_H

#include "app/mediabrowser/AVMediaPlayer.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "media/MediaPlayerParam.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace mediabrowsertest {

// Scripted results go in through public fields, and what the player was asked to do comes out
// through others. A test sets flags such as `playOk` or values such as `position`, hands the
// player to `CountingAVMediaPlayer`, and lets the code under test fetch it through `askInterface`.
// Control calls such as play, stop and seek append a text to `calls` in the order they arrive,
// before the result is chosen, so refused calls are recorded too. Byte seeks go to `bytesSet`
// instead, and plain queries leave no trace.
class RecordingPlayer : public AnyMediaPlayerInterface {
public:
    // The text is type number, index and URL, as in "select 0 2 a.mp3" for type number 0 and index
    // 2. The URL is appended to a std::string, so it must not be null. Stream types other than
    // video and audio are accepted whatever the flags say.
    bool selectStream(const char* url, ZAZ_MediaPlayerStreamType type, int index, void*) override {
        calls.push_back("select " + std::to_string(int(type)) + " " + std::to_string(index) + " " + url);
        return type == ZAZ_MP_STREAM_VIDEO ? videoOk : type == ZAZ_MP_STREAM_AUDIO ? audioOk : true;
    }
    bool play(bool) override {
        calls.push_back("play");
        return playOk;
    }
    bool stop() override {
        calls.push_back("stop");
        return true;
    }
    bool setSpeed(int speed) override {
        calls.push_back("speed " + std::to_string(speed));
        return true;
    }
    // Constant: a preceding `setSpeed` shows up in `calls` but does not change this answer.
    int getSpeed() override { return 1000; }
    bool setPosition(unsigned p) override {
        calls.push_back("position " + std::to_string(p));
        return true;
    }
    bool setTimeCorrection(ZAZ_MediaPlayerStreamType, int) override { return true; }
    bool getFileDetails(const char*, MediaFileDetails& details, void*) override {
        details.setDuration(321);
        details.addStream(MediaPlayerStreamDetails());
        return true;
    }
    unsigned getTotalPlaybackTime() override { return 0; }
    void setLanguagePreference(const LanguageCode&) override { calls.push_back("language"); }
    void setLanguageTable(int) override {}
    bool isRewindSupported() override { return true; }
    bool isPlayingFileCodecDivx() override { return false; }
    bool getBufferingStatus(ZAZ_MediaPlayerBufferingStatus*) override { return false; }
    void setAVSync(bool) override {}
    // Only the parameter's type number is recorded, not its contents.
    bool setParam(MediaPlayerParam* param) override {
        calls.push_back("param " + std::to_string(int(param->getType())));
        return paramOk;
    }
    int getError() override { return 0; }
    // There is no helper object to return a reference to, so reaching this call ends the test
    // program.
    MediaPlayerPlaybackStateHelper& getStateHelper() override { std::abort(); }
    int getAudioStreamType() override { return 0; }
    void disableInteractiveOSDPlanes() override {}
    bool getDurationDlnaDmp(const IVRADlnaMediaObjectPtr&, unsigned* d) override {
        *d = 99;
        return true;
    }
    bool setPositionInBytes(const zidad_uint64s* p) override {
        // Joins the two 32-bit halves; the cast comes before the shift so that the high half is
        // not lost. High 1 and low 5 give 4294967301.
        bytesSet = (uint64_t(p->high) << 32) | p->low;
        return true;
    }
    bool getFileDetailsDlnaDmp(const IVRADlnaMediaObjectPtr&, MediaFileDetails& details) override {
        details.setText(MediaFileDetails::ARTIST, "Server Artist");
        details.setText(MediaFileDetails::TITLE, "Server Title");
        return dlnaDetailsOk;
    }
    bool playVideoDlnaDmp(const IVRADlnaMediaObjectPtr&) override { return true; }
    bool playVideoDlnaDmr(const IVRADlnaDmrSessionPtr&) override { return false; }
    UString getUrlDlna(const IVRADlnaMediaObjectPtr&) override { return UString(); }
    bool playAudioDlnaDmp(const IVRADlnaMediaObjectPtr&) override { return dlnaPlayOk; }
    bool playAudioDlnaDmr(const IVRADlnaDmrSessionPtr&) override { return false; }
    bool attachSource(unsigned) override { return true; }
    bool detachSource(unsigned) override { return true; }
    bool initialise() override { return true; }
    // The position is written even when `positionOk` makes the call report failure.
    bool getPosition(unsigned* p) override {
        *p = position;
        return positionOk;
    }
    bool getDuration(unsigned*) override { return false; }
    bool getPositionInBytes(zidad_uint64s* p) override {
        p->high = uint32_t(bytePosition >> 32);
        p->low = uint32_t(bytePosition);
        return true;
    }
    bool getSizeInBytes(zidad_uint64s* s) override {
        // The reverse split: a size of 5368709120 bytes gives high 1 and low 1073741824.
        s->high = uint32_t(size >> 32);
        s->low = uint32_t(size);
        return sizeOk;
    }
    bool getSupportedSeekModes(bool* t, bool* b) override {
        *t = true;
        *b = false;
        return true;
    }

    std::vector<std::string> calls;
    bool audioOk = true, videoOk = true, playOk = true, paramOk = true, dlnaPlayOk = true, dlnaDetailsOk = true, positionOk = true, sizeOk = true;
    unsigned position = 0;
    // `bytesSet` starts with all bits set, so a seek to byte 0 can be told from no seek at all.
    uint64_t size = 0, bytePosition = 0, bytesSet = ~0ull;
};

// The control API's hand-out, counted.
class CountingAVMediaPlayer : public AVMediaPlayer {
public:
    CountingAVMediaPlayer(UIFramework& f, RecordingPlayer* given) : AVMediaPlayer(f), given(given) {}
    // Releasing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class's `giveBackInterface`, and the hand-back would go uncounted.
    ~CountingAVMediaPlayer() override { releaseInterface(); }
    AnyMediaPlayerInterface* askInterface() override {
        ++asked;
        return given;
    }
    // Counts only; the player stays the property of whoever passed it in, and can be inspected
    // afterwards.
    void giveBackInterface(AnyMediaPlayerInterface*) override { ++givenBack; }
    RecordingPlayer* given;
    int asked = 0, givenBack = 0;
};

}  // namespace mediabrowsertest

#endif
