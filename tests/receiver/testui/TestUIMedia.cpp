#include "tests/receiver/testui/TestUIMedia.h"

#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "media/IVRAMediaPlayerInterface.h"
#include "slx/av/AudioIF.h"
#include "slx/av/VideoDrivers.h"
#include "slx/av/VideoIF.h"
#include "utilities/os/zidad_debug.h"

#include <sstream>

namespace {

class Printer : public AnyMediaPlayerListener {
public:
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType) override {
        ZIDAD_DebugPrintf("test ui: mp status %d\n", static_cast<int>(status));
    }
    void mediaFileDetails(MediaFileDetails&) override {}
    void mediaPlayerSubtitleEvent(const UString& text, unsigned) override {
        ZIDAD_DebugPrintf("test ui: mp subtitle %s\n", text.charArray());
    }
};

Printer s_printer;
AnyMediaPlayerInterface* s_player = nullptr;
bool s_listening = false;

int videoSource() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    VideoDrivers* video = setTop != nullptr ? setTop->video() : nullptr;
    return video != nullptr && video->videoIF() != nullptr ? static_cast<int>(video->videoIF()->getTransportStreamSource()) : -1;
}

int audioSource() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    AudioIF* audio = setTop != nullptr ? setTop->audioIF() : nullptr;
    return audio != nullptr ? static_cast<int>(audio->getTransportStreamSource()) : -1;
}

// The rest of the line after the first n words.
std::string after(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}

}  // namespace

bool runTestUIMediaCommand(IVRAControlInterface& control, const std::string& line, bool& known) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    known = true;
    if (!s_listening) s_listening = control.getMediaPlayerPublisher()->registerListener(&s_printer);
    if (what == "mp_request") {
        if (s_player == nullptr) s_player = control.requestMediaPlayerInterface();
        return s_player != nullptr;
    }
    if (what == "mp_state") {
        IVRAMediaPlayerInterface* player = dynamic_cast<IVRAMediaPlayerInterface*>(s_player);
        bool playing = player != nullptr && player->isPlaying();
        ZIDAD_DebugPrintf("test ui: mp playing %s, video source %d, audio source %d\n", playing ? "yes" : "no", videoSource(), audioSource());
        return true;
    }
    if (s_player == nullptr) {
        known = what.compare(0, 3, "mp_") == 0;
        return false;
    }
    if (what == "mp_details") {
        std::string file = after(words);
        MediaFileDetails details;
        if (!s_player->getFileDetails(file.c_str(), details, nullptr)) return false;
        ZIDAD_DebugPrintf("test ui: mp details %u %u\n", details.duration(), static_cast<unsigned>(details.streams().size()));
        for (size_t i = 0; i < details.streams().size(); ++i)
            ZIDAD_DebugPrintf("test ui: mp stream %u %d\n", static_cast<unsigned>(i), static_cast<int>(details.streams()[i].type));
        return true;
    }
    if (what == "mp_select") {
        int type = -1, index = -2;
        words >> type >> index;
        std::string file = after(words);
        return type >= 0 && !file.empty() && s_player->selectStream(file.c_str(), static_cast<ZAZ_MediaPlayerStreamType>(type), index, nullptr);
    }
    if (what == "mp_play") return s_player->play(false);
    if (what == "mp_stop") return s_player->stop();
    if (what == "mp_end") {
        IVRAMediaPlayerInterface* player = dynamic_cast<IVRAMediaPlayerInterface*>(s_player);
        if (player == nullptr) return false;
        IVRAMediaPlayerInterface::playbackEvent(ZAZ_MP_EVENT_END, ZAZ_MP_STREAM_UNSUPPORTED, player, player);
        return true;
    }
    if (what == "mp_release") {
        control.releaseMediaPlayerInterface(s_player);
        s_player = nullptr;
        return true;
    }
    known = what.compare(0, 3, "mp_") == 0;
    return false;
}
