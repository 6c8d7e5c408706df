// The broadcast's own pictures in the running receiver: after a change to a service by its number
// at the simulated remote, the screen saved from the HDMI display (at 1920 x 1080, a set plugged
// in) and from the standard-definition display (720 x 576) shows the service's decoded picture
// (ffmpeg's test source: its saturated primaries) in the video window and black beside a 4:3
// picture on the widescreen set; the banner's OSD over it. The scrambled service without its key
// shows black where its picture would be, and its message. With QUOLT_AUDIO_WAV the DAC's sound
// goes into a WAV file in the root folder: sox hears the service's tone, and silence once muted.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "porting/system/zaz_splash_iframe.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/PictureDifference.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace avdecodingonair {
namespace {

using namespace pcremote;

demobroadcast::Service serviceOf(const std::string& name) {
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services)
            if (service.name == name) return service;
    return demobroadcast::Service();
}

// The test sources' primaries: green, magenta, yellow, blue, cyan and red, each over an area.
std::string primariesIn(const std::string& box, unsigned count) {
    std::string checks;
    for (const char* colour : {"00ff00", "ff00ff", "ffff00", "0000ff", "00ffff", "ff0000"})
        checks += " " + box + "~" + colour + "*" + std::to_string(count) + "@48";
    return checks.substr(1);
}

class AvDecodingOnAir : public DemoAppOnAirTest {
protected:
    // The service of a number (an HD simulcast takes its HD number on this receiver).
    void watchNumber(const demobroadcast::Service& service) {
        const std::string before = first("rt_gsn");
        if (before == service.name) return;
        const std::string digits = std::to_string(service.hdLcn > 0 ? service.hdLcn : int(service.lcn));
        for (char digit : digits) press(digit - '0');
        ASSERT_EQ(service.name, changedFrom(before));
    }
};

TEST_F(AvDecodingOnAir, TheServicesShowTheirOwnPicturesOnBothDisplays) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    size_t plugged = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));

    // An MPEG-2 service of 4:3 pictures on the widescreen set: pillarboxed on HDMI, the picture
    // between black bars.
    const demobroadcast::Service sd = serviceOf("Quolt Five");
    ASSERT_EQ(demobroadcast::Video::MPEG2, sd.video);
    watchNumber(sd);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("av_mpeg2_hdmi.png", primariesIn("300,100,1620,980", 2000) + " 0,0,200,1080!00ff00@48 1720,0,1920,1080!00ff00@48"))
        << "the MPEG-2 service's picture on HDMI";
    EXPECT_TRUE(sdScreenShows("av_mpeg2_sd.png", primariesIn("120,60,600,516", 500))) << "and on the SD display";

    // An H.264 service in high definition.
    const demobroadcast::Service hd = serviceOf("Quolt One HD");
    ASSERT_EQ(demobroadcast::Video::H264, hd.video);
    watchNumber(hd);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("av_h264_hdmi.png", primariesIn("100,100,1820,980", 5000))) << "the H.264 service's picture on HDMI";
    EXPECT_TRUE(sdScreenShows("av_h264_sd.png", primariesIn("40,60,680,516", 500))) << "and on the SD display";

    // The scrambled service: no picture (black, no primary anywhere) and its message.
    const demobroadcast::Service pay = serviceOf("Quolt Pay");
    ASSERT_TRUE(pay.scrambled);
    size_t from = receiver->mark();
    watchNumber(pay);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("This channel is scrambled", lineAfter("app/statusmessage: status 2 shows ", from, 60)) << receiver->seen().substr(from);
    // The message's band and light text low on the screen, and black above it: no picture.
    EXPECT_TRUE(screenShows("av_scrambled_hdmi.png", "390,910,1530,968~22477a 400,920,1520,958~f2f2f2 0,0,1920,880!00ff00@48 "
                                                     "0,0,1920,880!ff00ff@48 0,0,1920,880!ffff00@48 100,100,1820,860!ffffff@48"))
        << "black where the scrambled picture would be, and the message";
}

// A radio service has no picture: the built-in still picture stands behind the banner, decoded as
// ffmpeg decodes the same intra picture (the SD display shows it at its own 720 x 576 size). A
// television service after it shows its own picture again.
TEST_F(AvDecodingOnAir, ARadioServiceShowsTheStillPictureBehindItsBanner) {
    const std::string still = root + "/radio-still.m2v", ffmpegPng = root + "/radio-still-ffmpeg.png";
    std::ofstream(still, std::ios::binary).write(reinterpret_cast<const char*>(zaz_splash_iframe), zaz_splash_iframe_size);
    ASSERT_EQ(0, std::system(("ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + still + "' -frames:v 1 '" + ffmpegPng + "'").c_str()));
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    // (A number of distinct digits: the remote drops a key equal to one still queued.)
    const demobroadcast::Service radio = serviceOf("Quolt Radio Three");
    ASSERT_EQ(demobroadcast::Video::NONE, radio.video);
    watchNumber(radio);
    ASSERT_FALSE(HasFatalFailure());
    // Above the banner: the still picture.
    double difference = -1;
    for (int round = 0; round < 60; ++round) {
        if (round > 0) sleep(1);
        size_t from = receiver->mark();
        receiver->type("screen_png /av_radio_sd.png 1\n");
        ASSERT_TRUE(receiver->waitFor(" saved as ", 60, from));
        difference = picturecompare::meanDifference(root + "/av_radio_sd.png", ffmpegPng, "0,0,720,380");
        if (difference >= 0 && difference < 2.0) break;
    }
    mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
    EXPECT_EQ(0, system(("cp '" + root + "/av_radio_sd.png' '" + QUOLT_UI_ON_AIR_SCREENS + "/av_radio_sd.png'").c_str()));
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 2.0) << "the radio service's still picture on the SD display";

    // A television service: its own picture again.
    const demobroadcast::Service sd = serviceOf("Quolt Five");
    watchNumber(sd);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(sdScreenShows("av_after_radio_sd.png", primariesIn("120,60,600,516", 500))) << "the television picture after the radio service";
}

// What sox reads of the file's last second (through a filter when given): the rough frequency of
// the first channel and the largest amplitude.
struct LastSecond {
    double frequency = -1;
    double maximum = -1;
};

LastSecond lastSecondOf(const std::string& wav) {
    LastSecond heard;
    FILE* pipe = popen(("sox '" + wav + "' -n remix 1 trim -1 stat 2>&1").c_str(), "r");
    if (pipe == nullptr) return heard;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        size_t colon = text.find(':');
        if (colon == std::string::npos) continue;
        if (text.rfind("Rough   frequency", 0) == 0) heard.frequency = std::atof(text.c_str() + colon + 1);
        if (text.rfind("Maximum amplitude", 0) == 0) heard.maximum = std::atof(text.c_str() + colon + 1);
    }
    pclose(pipe);
    return heard;
}

struct WavSink {
    WavSink() { setenv("QUOLT_AUDIO_WAV", "/sound.wav", 1); }
    ~WavSink() { unsetenv("QUOLT_AUDIO_WAV"); }
};

TEST_F(AvDecodingOnAir, TheSoundGoesToTheWavFileAndMuteSilencesIt) {
    WavSink sink;
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const demobroadcast::Service service = serviceOf("Quolt Five");
    watchNumber(service);
    ASSERT_FALSE(HasFatalFailure());
    const std::string wav = root + "/sound.wav";
    // The tone once a few seconds of it are in the file.
    LastSecond heard;
    for (int round = 0; round < 60; ++round) {
        sleep(1);
        heard = lastSecondOf(wav);
        if (heard.maximum > 0.01 && std::abs(heard.frequency - service.toneHz) < service.toneHz * 0.03) break;
    }
    EXPECT_NEAR(service.toneHz, heard.frequency, service.toneHz * 0.03) << "the service's tone";
    EXPECT_GT(heard.maximum, 0.01);
    press(kMute);
    for (int round = 0; round < 60; ++round) {
        sleep(1);
        heard = lastSecondOf(wav);
        if (heard.maximum == 0.0) break;
    }
    EXPECT_EQ(0.0, heard.maximum) << "silence once muted";
}

// The decoders' test streams on air (tools/make-av-test-streams.sh: a colour a second and the frame
// number in its box at the top left; MPEG-2 SD at 4:3 and 16:9, H.264 HD, and the SD ones with an
// active format in their pictures): after each change of service, both displays show the stream's
// own colours in the rectangle the video scaling policy gives for the set's shape and conversion,
// black around it; the picture's top left (its frame number) is there or cut off as the conversion
// says. The channel banner over the moving picture stays as it is drawn: opaque, the same pixels
// over each colour.
class VideoScalingOnAir : public AvDecodingOnAir {
protected:
    void SetUp() override {
        AvDecodingOnAir::SetUp();
        streams = mediatest::avStreamsFolder();
        ASSERT_FALSE(streams.empty());
        setenv("QUOLT_HEADEND", (streams + "/broadcast/headend.txt").c_str(), 1);
    }
    void TearDown() override {
        AvDecodingOnAir::TearDown();
        unsetenv("QUOLT_HEADEND");
    }
    // A console command, done once the command after it has answered.
    void console(const std::string& command) {
        size_t from = receiver->mark();
        receiver->type(command + "\nTIME\n");
        ASSERT_TRUE(receiver->waitFor("Time = ", 60, from)) << receiver->seen().substr(from);
        EXPECT_EQ(std::string::npos, receiver->seen().find("unsuccessfully", from)) << command;
    }
    // "program up" until the service of that name runs and its banner has closed.
    void watch(const std::string& name) {
        for (int press = 0; press < 6; ++press) {
            const std::string before = first("rt_gsn");
            if (before == name) return;
            size_t from = receiver->mark();
            this->press(pcremote::kProgramUp);
            ASSERT_FALSE(changedFrom(before).empty()) << "program up from " << before;
            ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from)) << receiver->seen().substr(from);
        }
        FAIL() << name << " is not among the services";
    }
    // Whether display `display` shows the pattern at the rectangle (tests/receiver/peers/video_colours.py).
    bool showsPattern(const std::string& name, int display, const std::string& rectangle, int number) {
        return displayPasses(name, display, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/video_colours.py",
                             streams + "/colours.txt " + rectangle + " " + std::to_string(number));
    }
    std::string streams;
};

TEST_F(VideoScalingOnAir, EachSetShapeAndConversionShowsThePictureWhereThePolicyPlacesIt) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SCAN\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (5 services)\n", 400, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", from, 60));

    struct Case {
        const char* console;  // what sets the set's shape or conversion first ("" nothing)
        const char* service;
        const char* hdmi;     // the picture's rectangle on the 1920 x 1080 display
        const char* sd;       // and on the 720 x 576 one
        int number;           // the frame number shows (1), is cut off (0), not looked at (-1)
        const char* what;
    } cases[] = {
        // A widescreen set, the box's default. A 4:3 picture fills the frame and goes out signalled
        // as 4:3 full format (WSS 8), for the set to pillarbox: without a display scaling mode
        // (the stored settings' 0) the box does not pillarbox it itself.
        {"", "Pattern SD 4:3", "0,0,1920,1080", "0,0,720,576", 1, "4:3 on 16:9: the full frame, signalled 4:3"},
        {"", "Pattern SD 16:9", "0,0,1920,1080", "0,0,720,576", 1, "16:9 on 16:9: full screen"},
        {"", "Pattern HD", "0,0,1920,1080", "0,0,720,576", 1, "HD on 16:9: full screen"},
        {"", "Pattern 4:3 AFD 10", "0,0,1920,1080", "0,0,720,576", 0, "4:3 with AFD 10 on 16:9: zoomed, top and bottom cut"},
        {"", "Pattern 16:9 AFD 3", "0,0,1920,1080", "0,0,720,576", 1, "16:9 with AFD 3 on 16:9: full screen"},
        // The box's own conversion of what is signalled 4:3 (SCART code 12) on a 16:9 set, as the
        // installation's screens ask for it: mode 4 pillarboxes the 4:3 picture (horizontal 3/4,
        // then signalled 16:9); what goes out as 16:9 already is not scaled again; mode 3 cuts the
        // top and bottom instead. Mode 0 gives the full frame back.
        {"DISPSCALING 4", "Pattern SD 4:3", "240,0,1440,1080", "90,0,540,576", 1, "4:3 on 16:9, display scaling 4: pillarbox"},
        {"", "Pattern 4:3 AFD 10", "0,0,1920,1080", "0,0,720,576", 0, "4:3 with AFD 10, display scaling 4: zoomed as before"},
        {"", "Pattern SD 16:9", "0,0,1920,1080", "0,0,720,576", 1, "16:9 on 16:9, display scaling 4: full screen"},
        {"DISPSCALING 3", "Pattern SD 4:3", "0,0,1920,1080", "0,0,720,576", 0, "4:3 on 16:9, display scaling 3: top and bottom cut"},
        {"DISPSCALING 0", "Pattern SD 4:3", "0,0,1920,1080", "0,0,720,576", 1, "4:3 on 16:9, display scaling 0 again: the full frame"},
        // A 4:3 set, letterbox (conversion 3).
        {"ASPECT 0\nCONVERSION 1", "Pattern SD 16:9", "0,135,1920,810", "0,72,720,432", 1, "16:9 on 4:3: letterbox"},
        {"", "Pattern 16:9 AFD 3", "0,77,1920,926", "0,41,720,494", -1, "16:9 with AFD 3 on 4:3: 14:9 letterbox"},
        {"", "Pattern SD 4:3", "0,0,1920,1080", "0,0,720,576", 1, "4:3 on 4:3: full screen"},
        {"", "Pattern HD", "0,135,1920,810", "0,72,720,432", 1, "HD on 4:3: letterbox"},
        // Centre cut-out (conversion 1).
        {"CONVERSION 0", "Pattern SD 16:9", "0,0,1920,1080", "0,0,720,576", 0, "16:9 on 4:3: centre cut-out"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.console[0] != '\0') console(c.console);
        watch(c.service);
        ASSERT_FALSE(HasFatalFailure());
        const std::string shot = "scaling_" + std::to_string(index++);
        EXPECT_TRUE(showsPattern(shot + "_hdmi.png", 0, c.hdmi, c.number)) << c.what << " on HDMI at " << c.hdmi;
        EXPECT_TRUE(showsPattern(shot + "_sd.png", 1, c.sd, c.number)) << c.what << " on the SD display at " << c.sd;
    }

    // The banner over the picture: the timers held, so that it stays and its clock stands, while
    // the picture changes colour under it.
    from = receiver->mark();
    press(pcremote::kInfo);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from)) << receiver->seen().substr(from);
    holdTimers(true);
    const std::string banner = "120,750,1800,1020~121f34 120,750,1800,1020~6583b5";
    ASSERT_TRUE(screenShows("scaling_banner_a.png", banner, nullptr, false));
    bool changed = false;
    for (int round = 0; round < 30 && !changed; ++round) {
        sleep(1);
        ASSERT_TRUE(screenShows("scaling_banner_b.png", banner, nullptr, false));
        changed = picturecompare::meanDifference(root + "/scaling_banner_a.png", root + "/scaling_banner_b.png", "0,0,1920,700") > 20;
    }
    holdTimers(false);
    EXPECT_TRUE(changed) << "the picture above the banner moved on";
    // (Inside its frame: the frame's outermost pixels, scaled up from the OSD's 1280 x 720, blend
    // with what lies beside them.)
    EXPECT_EQ(0.0, picturecompare::meanDifference(root + "/scaling_banner_a.png", root + "/scaling_banner_b.png", "126,756,1794,1014"))
        << "the banner's pixels over two colours of the picture";
}

}  // namespace
}  // namespace avdecodingonair
