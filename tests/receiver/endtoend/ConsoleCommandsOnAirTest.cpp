// The test console's commands of simple effect, reminders, subtitle sources and the ten-second
// time trace, typed at the running receiver's console: their "#*" message lines, the lines they
// must not write, and on the demo broadcast the decoders and the subtitle source they reach.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class ConsoleCommandsOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        // The receiver's event log (a removable-device listener) speaks.
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS", "receiver/events=3", 1);
    }
    void TearDown() override {
        if (m_hadLevels) {
            setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        } else {
            unsetenv("QUOLT_TRACE_LEVELS");
        }
    }

    // Types the command, then "TIME" as an end mark; the output between the two.
    static std::string outputOf(ReceiverProcess& receiver, const std::string& command) {
        size_t from = receiver.mark();
        receiver.type(command + "\nTIME\n");
        if (!receiver.waitFor("Time = ", 60, from)) return "<no end mark>";
        std::string seen = receiver.seen().substr(from);
        return seen.substr(0, seen.find("Time = "));
    }

    std::string root;
    bool m_hadLevels = false;
    std::string m_levels;
};

}  // namespace

TEST_F(ConsoleCommandsOnAir, CommandsOfSimpleEffectWriteTheirLines) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();

    struct Case {
        const char* command;
        const char* written;     // a line the command writes ("" none)
        const char* notWritten;  // a line it must not write ("" none)
    } cases[] = {
        {"WSS 8", "#*WSS out of range.\n", "#*WSS = "},
        {"WSS 5", "#*WSS = ZAZ_WSS_gt_16_9_letterbox_centre.\n", "out of range"},
        // The UI application's client takes the set's aspect ratio; it reports a conversion
        // scheme taken only while the set is 4:3.
        {"ASPECT 0", "", "unsuccessfully"},
        {"CONVERSION 1", "", "unsuccessfully"},
        {"ASPECT 1", "", "unsuccessfully"},
        {"CONVERSION 1", "#*setVideoConversionScheme() returns unsuccessfully!\n", ""},
        {"REPEATON 64", "", "#*"},
        {"RTCSET 0", "#*RTC time is ", "RTC set time"},
        {"RDCONN \"rw\"", "#*Connecting removable device read-write\n", "Invalid permission"},
        {"RDCONN r", "#*Connecting removable device read-only\n", "read-write"},
        {"RDDIS", "", "#*"},
        {"RDCONN ro", "#*Invalid permission, need \"r\" or \"rw\"\n", "Connecting"},
        {"RDCONN", "#*Missing permissions (\"r\" or \"rw\")\n", "Connecting"},
        {"NETWRKCHGTIMES true", "", "#*"},
        {"NETWRKCHGTIMES T", "", "#*"},
        {"NETWRKCHGTIMES no", "#*Argument must be either true or false.\n", ""},
        {"WATCHDOG 1", "#*ZAZ_HardwareWatchdog() FAILED.\n", ""},
        {"WATCHDOG 0", "#*ZAZ_HardwareWatchdog() FAILED.\n", ""},
        {"REMSET \"1, 24/12/2030\"", "#*Arguments 4\nWrong argument format use REMSET \"service_handle/lcn, DD/MM/YYYY, HH:MM, duration(minutes)\n",
         "Service Handle"},
        {"REMSET", "#*Missing arguments (might need to be in quotes)\n", ""},
        {"IMGSHOW", "#*Missing filename (might need to be in quotes)\n", ""},
        {"SETSUBTSOURCE 9", "#*setSubtitleSource()\n", ""},
        {"ASSERT", "", "#*"},
        {"FACTORY", "#*Restored factory settings.\n", "NVDS_DeleteAllKeys"},
        // The sound output's WAV file: no file named, none to stop, a folder that is not there.
        {"audio_wav", "usage: audio_wav <file>|off\n", ""},
        {"audio_wav off", "audio wav: none\n", ""},
        {"audio_wav /no/such/folder/x.wav", "audio wav: cannot write ", "the DAC's sound goes to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string output = outputOf(receiver, c.command);
        if (c.written[0] != '\0') EXPECT_NE(std::string::npos, output.find(c.written)) << output;
        if (c.notWritten[0] != '\0') EXPECT_EQ(std::string::npos, output.find(c.notWritten)) << output;
    }

    // The removable-device listeners hear of the test device (the receiver's event log is one).
    struct Device {
        const char* command;
        const char* heard;
    } devices[] = {
        {"RDCONN \"rw\"\n", "receiver/events: device connected read-write: test, drive 2, type 0, format 1\n"},
        {"RDDIS\n", "receiver/events: device disconnected: test, drive 2, type 0\n"},
        {"RDCONN r\n", "receiver/events: device connected read-only: test, drive 2, type 0, format 1\n"},
    };
    for (const Device& device : devices) {
        size_t mark = receiver.mark();
        receiver.type(device.command);
        EXPECT_TRUE(receiver.waitFor(device.heard, 60, mark)) << receiver.seen().substr(mark);
    }

    // The ten-second trace writes the local time when the seconds end in 9, until it is toggled off.
    size_t from = receiver.mark();
    receiver.type("TENSECTRACE\n");
    ASSERT_TRUE(receiver.waitFor("#*Debug timer on\n", 60, from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("#*Date ", 60, from)) << receiver.seen().substr(from);
    size_t date = receiver.seen().find("#*Date ", from);
    std::string line = receiver.seen().substr(date, receiver.seen().find('\n', date) - date);
    EXPECT_EQ('9', line.back()) << line;
    from = receiver.mark();
    receiver.type("TENSECTRACE\n");
    EXPECT_TRUE(receiver.waitFor("#*Debug timer off\n", 60, from)) << receiver.seen().substr(from);
}

TEST_F(ConsoleCommandsOnAir, DecodersRemindersAndSubtitleSourcesOnTheDemoBroadcast) {
    demobroadcast::Service subtitled;
    for (const demobroadcast::Service& s : demobroadcast::demoPlan().multiplexes[0].services) {
        if (s.subtitlePid != 0) subtitled = s;
    }
    ASSERT_NE(0u, subtitled.subtitlePid);
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE " + std::to_string(subtitled.lcn) + "\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gvidpid", "0", 60));

    // The test tool's video client reaches the main decoder set's video.
    for (const char* command : {"VIDOFF", "VIDON"}) {
        SCOPED_TRACE(command);
        std::string output = outputOf(receiver, command);
        EXPECT_EQ(std::string::npos, output.find("returns unsuccessfully")) << output;
    }

    // The carousel engine runs, but the demo service carries no MHEG application: no data
    // service PID.
    EXPECT_TRUE(receiver.waitForReply("rt_gdspid", "8192", 60));

    // Picture in picture: the PC profile's two tuners and two decoder sets take it on (1), off
    // (256: only the low 8 bits count) and for a PIP service alike (PictureInPictureOnAir shows
    // it on the screen). "PIP" sets a conversion scheme, which only a 4:3 set takes (a widescreen
    // set, the box's default, reports it refused and the command ends): the set is 4:3 first.
    EXPECT_EQ(std::string::npos, outputOf(receiver, "ASPECT 0").find("unsuccessfully"));
    for (const char* command : {"PIP 1", "PIP 256", "PIPSERVICE 1", "PIP 0"}) {
        SCOPED_TRACE(command);
        std::string pip = outputOf(receiver, command);
        EXPECT_EQ(std::string::npos, pip.find("failed")) << pip;
        EXPECT_EQ(std::string::npos, pip.find("unsuccessfully")) << pip;
    }
    // The commands left the second tuner and decoder set selected: the main ones again.
    receiver.type("SERVICE " + std::to_string(subtitled.lcn) + "\n");

    // A reminder from 20:00 to 20:30 on the service with number 1.
    std::string output = outputOf(receiver, "REMSET \"1, 24/12/2030, 20:00, 30\"");
    EXPECT_NE(std::string::npos, output.find("#*Service Handle = ")) << output;
    EXPECT_NE(std::string::npos, output.find("Date     = 24/12/2030\nTime     = 20:00\nDuration = 30 minutes\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("Cannot")) << output;

    // The subtitle sources of the watched service; the first one selected starts its stream.
    output = outputOf(receiver, "SHOWSUBTSOURCE");
    EXPECT_NE(std::string::npos, output.find("SUBTITLE SOURCES:\nINDEX: LANG: SELECTED\n    1: ")) << output;
    receiver.type("SETSUBTSOURCE 1\n");
    ASSERT_TRUE(receiver.waitForReply("rt_gsubpid", std::to_string(subtitled.subtitlePid), 60));
    ReceiverProcess::Reply reply;
    ASSERT_TRUE(receiver.query("rt_gsubpid", reply));
    ASSERT_FALSE(reply.items.empty());
    EXPECT_EQ(std::to_string(subtitled.subtitlePid), reply.items[0]);
    // Listed as they were before the change, the chosen one now selected.
    // Other threads may print between the lines (the decoders' restart on the new stream).
    output = outputOf(receiver, "SETSUBTSOURCE 1");
    size_t listed = output.find("#*setSubtitleSource()\n");
    ASSERT_NE(std::string::npos, listed) << output;
    EXPECT_NE(std::string::npos, output.find("\n#*0: ", listed)) << output;
    EXPECT_NE(std::string::npos, output.find(": 1\n")) << output;
    // "0" selects no source and turns the subtitles off without listing the sources
    // (SubtitlesOnAir shows the subtitles leave the screen).
    output = outputOf(receiver, "SETSUBTSOURCE 0");
    EXPECT_NE(std::string::npos, output.find("#*setSubtitleSource()\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("#*0: ")) << output;

    // Video and audio started on the PIDs of another service of the multiplex reach the decoders;
    // the PCR PID reaches the main clock. The service is deselected first: while it runs, each
    // pass of its components (one is still due for the subtitle source just changed, later on a
    // loaded machine) sets the decoders back to the service's own streams.
    receiver.type("SERVICE 0\n");
    ASSERT_TRUE(receiver.waitForReply("rt_gvidpid", "8192", 60));
    demobroadcast::Service other;
    for (const demobroadcast::Service& s : demobroadcast::demoPlan().multiplexes[0].services) {
        if (s.videoPid != 0 && s.videoPid != subtitled.videoPid && s.video != demobroadcast::Video::NONE) other = s;
    }
    ASSERT_NE(0u, other.videoPid);
    receiver.type(std::string(other.video == demobroadcast::Video::MPEG2 ? "MPEG2VIDPID " : "H264VIDPID ") + std::to_string(other.videoPid) +
                  "\n");
    EXPECT_TRUE(receiver.waitForReply("rt_gvidpid", std::to_string(other.videoPid), 60));
    ASSERT_TRUE(receiver.query("rt_gvidpid", reply));
    ASSERT_FALSE(reply.items.empty());
    EXPECT_EQ(std::to_string(other.videoPid), reply.items[0]);
    receiver.type(std::string(other.audio == demobroadcast::Audio::AAC ? "AACAUDPID " : "MPEG2AUDPID ") + std::to_string(other.audioPid) + "\n");
    EXPECT_TRUE(receiver.waitForReply("rt_gaudpid", std::to_string(other.audioPid), 60));
    ASSERT_TRUE(receiver.query("rt_gaudpid", reply));
    ASSERT_FALSE(reply.items.empty());
    EXPECT_EQ(std::to_string(other.audioPid), reply.items[0]);
    std::string pcr = outputOf(receiver, "PCRPID " + std::to_string(other.videoPid));
    char clockCall[32];
    snprintf(clockCall, sizeof clockCall, ", 0x%04x)", other.videoPid);
    EXPECT_NE(std::string::npos, pcr.find(std::string("ZAZ_StcSetPcrPid(")) ) << pcr;
    EXPECT_NE(std::string::npos, pcr.find(clockCall)) << pcr;


    // "CHANNEL" tunes tuner 0 to another multiplex's UHF channel (306 + 8 n MHz).
    ASSERT_GT(demobroadcast::demoPlan().multiplexes.size(), 1u);
    unsigned uhf = demobroadcast::demoPlan().multiplexes[1].channel;
    size_t tuned = receiver.mark();
    receiver.type("CHANNEL " + std::to_string(uhf) + "\n");
    EXPECT_TRUE(receiver.waitFor("ZAZ_TuneTo_Local(): Freq:[" + std::to_string(306 + 8 * uhf) + " /", 60, tuned))
        << receiver.seen().substr(tuned);
}
