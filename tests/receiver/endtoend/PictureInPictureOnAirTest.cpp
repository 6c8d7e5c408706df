// Picture in picture on the PC profile's two tuners, from the test console of the running
// receiver: "PIP 1" plays the service numbered 1 on the second tuner and decoder set, in the
// picture-in-picture window (asked for at 0, 0, 240, 192 of the 720 x 576 picture) over the main
// service, "PIPSERVICE n" changes its service, and "PIP 256" (0 in its low 8 bits) takes it
// away; the main service plays on throughout. The standard-definition output (display 1) shows
// both pictures; the HDMI output (display 0) has no HDCP keys on the PC, so it shows the blue
// background, and no picture in picture either. The screens are read by PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

demobroadcast::Service serviceNumbered(unsigned lcn) {
    for (const demobroadcast::Multiplex& m : demobroadcast::demoPlan().multiplexes) {
        for (const demobroadcast::Service& s : m.services) {
            if (s.lcn == lcn) return s;
        }
    }
    return demobroadcast::Service();
}

std::string pipStart(unsigned pid) {
    char line[64];
    std::snprintf(line, sizeof line, "Video_Start: decoder 1, PID 0x%04x\n", pid);
    return line;
}

class PictureInPictureOnAir : public DemoAppOnAirTest {
protected:
    // The video preview's and windows' bars are the decoders' test pattern.
    VideoTestPattern testPattern;
    // Types the command, then "TIME" as an end mark; the output between the two.
    std::string outputOf(const std::string& command) {
        size_t from = receiver->mark();
        receiver->type(command + "\nTIME\n");
        if (!receiver->waitFor("Time = ", 60, from)) return "<no end mark>";
        std::string seen = receiver->seen().substr(from);
        return seen.substr(0, seen.find("Time = "));
    }
};

// The test card's bars (75%) on the 720 x 576 output. The scaling policy places the window at
// (14, 16)-(227, 176): eight bars of about 27 pixels; the main picture's bars are 90 pixels wide,
// so at x 54, 80 and 213 the two differ, and below the window the main picture shows.
const char* const kPipShown = "54,96=bfbf00 80,96=00bfbf 213,96=000000 54,300=bfbfbf 213,300=00bfbf";
const char* const kPipGone = "54,96=bfbfbf 80,96=bfbfbf 213,96=00bfbf 54,300=bfbfbf 213,300=00bfbf";
// On HDMI, without HDCP: the blue background where the window would be, and no bar anywhere.
const char* const kHdmiMuted = "100,150=0000ff 0,0,1920,1080!bfbf00 0,0,1920,1080!bfbfbf";

}  // namespace

TEST_F(PictureInPictureOnAir, TheSecondTunerPlaysAServiceInTheWindowOverTheMainOne) {
    demobroadcast::Service main = serviceNumbered(4), pip = serviceNumbered(1), other = serviceNumbered(3);
    ASSERT_NE(0u, main.videoPid);
    ASSERT_NE(0u, pip.videoPid);
    ASSERT_NE(0u, other.videoPid);
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    receiver->type("SERVICE " + std::to_string(main.lcn) + "\n");
    ASSERT_TRUE(receiver->waitForReply("rt_gvidpid", std::to_string(main.videoPid), 60));

    // "PIP" sets a conversion scheme, which only a 4:3 set takes (a widescreen set, the box's
    // default, reports it refused and the command ends): the set is 4:3 first.
    EXPECT_EQ(std::string::npos, outputOf("ASPECT 0").find("unsuccessfully"));
    size_t from = receiver->mark();
    std::string output = outputOf("PIP 1");
    EXPECT_NE(std::string::npos, output.find("#*pip()\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("failed")) << output;
    ASSERT_TRUE(receiver->waitFor(pipStart(pip.videoPid), 60, from)) << receiver->seen().substr(from);
    // The window's position is applied at the UI's next update of what it shows.
    receiver->type("RESUP\n");
    EXPECT_TRUE(sdScreenShows("pip_on.png", kPipShown));
    EXPECT_TRUE(screenShows("pip_on_hdmi_muted.png", kHdmiMuted));
    EXPECT_EQ(std::to_string(main.videoPid), first("rt_gvidpid"));

    // Another service, on another multiplex: the second tuner follows it.
    from = receiver->mark();
    output = outputOf("PIPSERVICE " + std::to_string(other.lcn));
    EXPECT_NE(std::string::npos, output.find("selectPipService() - Service handle = ")) << output;
    EXPECT_EQ(std::string::npos, output.find("failed")) << output;
    EXPECT_EQ(std::string::npos, output.find("unsuccessfully")) << output;
    ASSERT_TRUE(receiver->waitFor(pipStart(other.videoPid), 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(sdScreenShows("pip_other_service.png", kPipShown));

    // Off: only the low 8 bits of the number count, so 256 is 0.
    output = outputOf("PIP 256");
    EXPECT_EQ(std::string::npos, output.find("failed")) << output;
    EXPECT_TRUE(sdScreenShows("pip_off.png", kPipGone));
    EXPECT_EQ(std::to_string(main.videoPid), first("rt_gvidpid"));
}
