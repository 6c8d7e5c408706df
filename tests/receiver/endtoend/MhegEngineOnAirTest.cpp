// The MHEG-5 engine in the running receiver. With the test UI on the UK capture (service 4352,
// "BBC NEWS"): start-up names the engine's stand-ins and no other MHEG absence; the carousel's boot
// application "/a" reaches the engine, which resolves it to "DSM://a" on the default service and
// starts it (its first links fire); "MHEG state" reports the UK profile and input register 3;
// MHEG on (its resources wanted, the UI's plane given up) resumes the engine (state 2); every key
// reaches the UI unchanged; the UI taking its own plane leaves the engine running, taking the
// audio decoder suspends it (1) and giving that back resumes it (2); the control API selects the
// UK profile and refuses the HD one and profile 5. With the menu application: standby stops the
// engine (its thread "MHEG Event" ends, the task counter is 0) and waking starts it again. With
// running video on the capture's service, its colour bars show through the scenes wherever they
// leave the MHEG plane transparent.
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegengineonairtest {

using mhegonair::mhegProfile;
using mhegonair::mhegState;

// Scans, selects the capture's service and waits for the auto-boot of "/a"; from becomes the
// mark before the selection.
bool tuneToTheCapture(ReceiverProcess& receiver, size_t& from) {
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0) ||
        !receiver.waitFor("test ui: started, with its client, listening to keys\n", 60, 0))
        return false;
    receiver.type("SCAN\n");
    if (!receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) return false;
    from = receiver.mark();
    receiver.type("SERVICE 800\n");
    return receiver.waitForReply("rt_gsn", "BBC NEWS", 120) &&
           receiver.waitFor("mheg_event: auto-boot DSM://a on default service index ", 120, from);
}

// The receiver on the capture (as the fixture wrote it into the broadcast), tuned to its service
// with "/a" auto-booted; from is the mark before the service's selection.
struct OnTheCapture {
    receiverroot::TraceLevels levels;
    ReceiverProcess receiver;
    ReceiverOutputOnFailure dump{receiver};
    size_t from = 0;
    bool tuned;
    OnTheCapture(const std::string& root, const char* traces)
        : levels(traces), receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM), tuned(receiver.started() && tuneToTheCapture(receiver, from)) {}
};

class MhegEngineOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putTheCaptureOnAir());
    }

    // Writes the capture into the broadcast with a module 137 of ours: "/c" holding these files
    // (name, content).
    bool withFolderC(const std::vector<std::pair<std::string, std::string>>& files) {
        if (system(("mkdir -p '" + root + "/c'").c_str()) != 0) return false;
        for (const auto& file : files) std::ofstream(root + "/c/" + file.first) << file.second;
        return runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/support/uk_capture_boot.py",
                             "'" + std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + root + "/c' '" + root +
                                 "/broadcast/uk-dvbt-bbcnews-mheg-hbbtv.ts'");
    }

    // The capture on the air with running video and sound for its service
    // (tests/receiver/peers/uk_capture_video.py: ffmpeg's colour bars and tone on PIDs 501 and
    // 502, the PCR on 501, every packet of the capture kept), paced by its PCR; an HD set on the
    // HDMI cable from start-up (QUOLT_HDMI_SET, undone by the test's end) with the box's HDCP
    // keys, so that display 0 shows the picture; and the carousel's files as the developers'
    // reader extracts them, in root/capture.
    void putTheCaptureWithVideoOnAir() {
        const std::string broadcast = root + "/broadcast/uk-dvbt-bbcnews-mheg-hbbtv.ts";
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/uk_capture_video.py",
                                  "'" + std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + broadcast + "'"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k file=uk-dvbt-bbcnews-mheg-hbbtv.ts\n";
        ASSERT_EQ(0, system(("QUOLT_ROOT='" + root + "' quolt-box prepare --hdcp-keys > /dev/null").c_str()));
        setenv("QUOLT_HDMI_SET", "1080p", 1);
        m_hdSet = true;
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/dsmcc-extract.py",
                                  "--files '" + root + "/capture' '" + std::string(QUOLT_FIXTURES_DIR) +
                                      "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' 0x1C21 > /dev/null"));
    }
    void TearDown() override {
        if (m_hdSet) unsetenv("QUOLT_HDMI_SET");
        MhegOnAirTest::TearDown();
    }

    // Whether the screen, saved as `name`, shows the capture's scene (the carousel's "/s/<scene>")
    // as its file declares it over the full-screen video's colour bars, wherever the plane is
    // transparent (tests/receiver/peers/mheg_capture_scene.py against "MHEG visibles").
    bool sceneOverTheBars(ReceiverProcess& receiver, const std::string& name, const std::string& scene) {
        const std::string visibles = root + "/" + scene + "-visibles.txt";
        return screenPasses(receiver, name, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/mheg_capture_scene.py", [&] {
            return saveVisibles(receiver, visibles) ? "'" + visibles + "' '" + root + "/capture/s/" + scene + "' '" + root +
                                                          "/capture' DSM://s/" + scene + " video=0,0,720,576"
                                                    : std::string();
        });
    }

    // Waits for each line in turn, each after the one before it; from moves to the last one
    // found. A line that does not come fails with it and the output since from.
    static ::testing::AssertionResult inTurn(ReceiverProcess& receiver, size_t& from, std::initializer_list<const char*> lines,
                                             int seconds = 120) {
        const size_t start = from;
        for (const char* line : lines) {
            if (!receiver.waitFor(line, seconds, from)) return ::testing::AssertionFailure() << line << receiver.seen().substr(start);
            from = receiver.seen().find(line, from);
        }
        return ::testing::AssertionSuccess();
    }

private:
    bool m_hdSet = false;
};

TEST_F(MhegEngineOnAir, TheBootApplicationReachesTheEngineWhichTheClientResumes) {
    receiverroot::TraceLevels levels("mheg_event=3,mheg_link=3,mheg_action=4,mheg_video=3,mheg_audio=3");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    const std::string& seen = receiver.seen();
    // No MHEG part is named absent.
    std::regex otherAbsence(R"(absent: [^\n]*MHEG)");
    size_t others = 0;
    for (std::sregex_iterator it(seen.begin(), seen.end(), otherAbsence), end; it != end; ++it) ++others;
    EXPECT_EQ(0u, others);
    EXPECT_NE(std::string::npos, seen.find("mheg_display: OSD 1280x720, colour model 2\n"));
    // The providers, the stores and the application stack are the engine's own now.
    EXPECT_EQ(std::string::npos, seen.find("(MHEG-5 host services II)"));
    ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 60, 0));

    // The loop runs (task counter 2) once the engine thread has begun.
    std::string line;
    std::smatch m;
    for (int attempt = 0; attempt < 120; ++attempt) {
        m = mhegState(receiver, line);
        if (m.empty() || m[2] == "2") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("2", std::string(m[2])) << line;
    EXPECT_EQ("0", std::string(m[3])) << line;
    EXPECT_EQ("uk_106_mheg_profile", std::string(m[4])) << line;
    EXPECT_EQ("3", std::string(m[7])) << line;

    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    size_t from = receiver.mark();
    receiver.type("SERVICE 800\n");
    ASSERT_TRUE(receiver.waitForReply("rt_gsn", "BBC NEWS", 120));
    ASSERT_TRUE(receiver.waitFor("mheg_event: auto-boot DSM://a on default service index ", 120, from)) << receiver.seen().substr(from);
    const size_t booted = from;
    // The application is read through the carousel file system, built (its 299 objects, its four
    // streams on "rec://svc/def" among them, each with its audio and video components) and
    // started: link 107 fires on its own IsRunning and sets timer 101, whose link 108 follows.
    EXPECT_TRUE(receiver.waitFor("mheg_application: DSM://a started: 299 objects\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find(" absent (", from));
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://a 107 fires: event IsRunning source 107 data - (2 actions)\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://a 108 fires: event TimerFired source 0 data 101 (2 actions)\n", 60, from));
    // Its texts 43 ("/r/sid_reverse.cf") and 44 ("/r/qc.rc") read their content, each link
    // takes the text's data, unloads it and runs the next text; text 45 waits for "/c/boot",
    // whose module never completes in the looped capture.
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://a 104 fires: event ContentAvailable source 43 data 0 (5 actions)\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("mheg_action: GetTextData DSM://a 43: true\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://a 105 fires: event ContentAvailable source 44 data 0 (5 actions)\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("mheg_action: Run DSM://a 45: true\n", 60, from));
    {
        std::string state;
        std::smatch fields = mhegState(receiver, state);
        ASSERT_FALSE(fields.empty()) << state;
        EXPECT_EQ("DSM://a", std::string(fields[5])) << state;
        EXPECT_EQ("none", std::string(fields[6])) << state;
    }
    // The console opens it through the engine's file-system owner: the SHA-256 the developers'
    // reader (tools/dsmcc-extract.py --manifest) gives for "/a" of PID 0x1C21.
    from = receiver.mark();
    receiver.type("MHEG open DSM://a\n");
    EXPECT_TRUE(receiver.waitFor("MHEG open DSM://a: Success, target DSM://a, 23207 bytes, sha256 "
                                 "80b62ec66a1a404b99bb620184a44aaa9cfbd652ee4d34ecd010feedcdc431f2\n",
                                 60, from))
        << receiver.seen().substr(from);
    from = receiver.mark();
    receiver.type("MHEG open DSM://../a\n");
    EXPECT_TRUE(receiver.waitFor("MHEG open DSM://../a: ", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("Success", from));
    // No application has stored anything on the recording drive.
    from = receiver.mark();
    receiver.type("MHEG pst\n");
    EXPECT_TRUE(receiver.waitFor("MHEG pst: 0 files", 60, from)) << receiver.seen().substr(from);
    // "/c/boot" lies in module 137, whose one block (1,661 bytes by its DII) the capture never
    // carries: the developers' reader and the module assemblers complete 49 of its 128 modules,
    // and no block of any other version of 137 comes either. Each request for it ends at the
    // module's time-out (60 s, from the DII) and reaches "/a" as engine event 3: first that of
    // text 36, active from the start, then that of text 45. "/a" has no link on that event active
    // then (its link 122 is activated by timer 103, which the content of "/c/boot" leads to), so
    // it waits on, as a receiver on this looped capture must: the first TransitionTo
    // ("/s/trans.mhg") comes only after the content of "/c/boot".
    EXPECT_TRUE(receiver.waitFor("mheg_event: DSM://a 36: content unavailable (response 4): engine event 3\n", 240, booted))
        << receiver.seen().substr(booted);
    EXPECT_TRUE(receiver.waitFor("mheg_event: DSM://a 45: content unavailable (response 4): engine event 3\n", 240, booted))
        << receiver.seen().substr(booted);
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://a 122 fires", booted));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://a 106 fires", booted));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_scene: TransitionTo", booted));

    // MHEG on with its resources wanted; the UI gives its plane up: the engine runs (2).
    ASSERT_TRUE(ui(receiver, "osd"));
    ASSERT_TRUE(ui(receiver, "mheg_request"));
    receiver.type("MHEG 1\n");
    ASSERT_TRUE(receiver.waitFor("MHEG 1\n", 60, 0));
    ASSERT_TRUE(ui(receiver, "osd_release"));
    EXPECT_TRUE(waitForState(receiver, "2", line)) << line;
    // "/a"'s stream 156, active from the start, presents the service's own video and audio
    // (component tag -1) through the MHEG client once the engine runs: the supervisor plays its
    // default components, video PID 501 and audio PID 502. (The capture keeps no video packets,
    // so the simulated decoder puts no picture on the display to look at.)
    EXPECT_TRUE(receiver.waitFor("mheg_video: video 158: service 4352 tag -1 shown\n", 60, booted)) << receiver.seen().substr(booted);
    EXPECT_TRUE(receiver.waitFor("mheg_audio: audio 157: service 4352 tag -1 started\n", 60, booted)) << receiver.seen().substr(booted);
    EXPECT_TRUE(receiver.waitForReply("rt_gvidpid", "501", 60));
    EXPECT_TRUE(receiver.waitForReply("rt_gaudpid", "502", 60));
    m = mhegState(receiver, line);
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("3", std::string(m[7])) << line;
    EXPECT_EQ("3", std::string(m[8])) << "the first resume records the register: " << line;

    // The application runs (its scene's content is of the absent classes, so no scene yet): the
    // keys outside input register 3 reach the UI unchanged; the register's own (107) goes to the
    // engine, which drops it while no scene is current.
    for (const std::pair<const char*, int> key : {std::make_pair("1", 513), std::make_pair("80", 522)}) {
        from = receiver.mark();
        receiver.type(std::string("ir_press ") + key.first + "\n");
        EXPECT_TRUE(receiver.waitFor("test ui: key " + std::to_string(key.second) + "\n", 60, from)) << receiver.seen().substr(from);
    }
    from = receiver.mark();
    receiver.type("ir_press 107\n");
    receiver.type("ir_press 1\n");
    EXPECT_TRUE(receiver.waitFor("test ui: key 513\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key 529\n", from)) << receiver.seen().substr(from);

    // The UI's plane and the engine's are two planes of the box, shown together: the UI taking
    // its plane leaves the engine running.
    ASSERT_TRUE(ui(receiver, "osd"));
    m = mhegState(receiver, line);
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("2", std::string(m[1])) << line;
    ASSERT_TRUE(ui(receiver, "osd_release"));
    // The box has one audio decoder: the UI taking it makes the resource arbitration suspend the
    // MHEG client, which suspends the engine (1 once the loop has answered, the saved register
    // kept) before the UI's request returns; giving it back resumes the engine (2).
    ASSERT_TRUE(ui(receiver, "audio"));
    m = mhegState(receiver, line);
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("1", std::string(m[1])) << "suspended when the UI's request returned: " << line;
    EXPECT_EQ("3", std::string(m[8])) << line;
    ASSERT_TRUE(ui(receiver, "audio_release"));
    EXPECT_TRUE(waitForState(receiver, "2", line)) << line;

    // The control API's profile selection: the middleware's 2 is the engine's UK profile; 6, the
    // UK HD profile with its interaction-channel stream player, is selected on the 1280x720
    // display that decodes JPEG, and 2 again goes back; 5 is refused without a report; the UK
    // profile stays whole.
    EXPECT_EQ("MHEG profile 2: selected, supported yes, reports 0 (last -1 -1), engine profile 0 uk_106_mheg_profile",
              mhegProfile(receiver, 2));
    EXPECT_EQ("MHEG profile 6: selected, supported yes, reports 0 (last -1 -1), engine profile 6 uk_106_t2_mheg_profile",
              mhegProfile(receiver, 6));
    EXPECT_EQ("MHEG profile 2: selected, supported yes, reports 0 (last -1 -1), engine profile 0 uk_106_mheg_profile",
              mhegProfile(receiver, 2));
    EXPECT_EQ("MHEG profile 5: refused, supported yes, reports 0 (last -1 -1), engine profile 0 uk_106_mheg_profile",
              mhegProfile(receiver, 5));
    m = mhegState(receiver, line);
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("2", std::string(m[1])) << line;
    EXPECT_EQ("0", std::string(m[3])) << line;
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

// The capture with the one module it never carries: "/c" of ours, written as the capture's DII
// describes module 137 (tests/support/uk_capture_boot.py). What the broadcaster's "/c" holds is not
// in the capture, so its two files are our own, in the format of the broadcast's "/r/min.rc" and
// with the entries "/a" and its scenes look up: "boot" names the first scene ("S") and the
// service's configuration ("ABc", with "\c" for the service's code), and "trig_BN" names the
// service's scene ("S"), the configuration its red key opens ("R": the broadcast's own
// "/r/min.rc") and a message with its expiry date ("Message", "Expiry"). "/a" reads "boot" as the
// content of text 45, makes its first TransitionTo ("/s/trans.mhg", 74 bytes, one object and no
// visibles), which goes on through /a's object-reference variable 52 to "/s/init.mhg"; on the way
// "/a" calls its resident programs (CTO casts the scene's name into variable 52, WAI, GSI and BSI
// read the service) with their outcomes.
// The chain of scenes reached: "/s/init.mhg", "/s/trigger_broadcast.mhg" (register 3), red to
// "/s/min.mhg" (register 4), text back to "/s/init.mhg".
TEST_F(MhegEngineOnAir, WithItsBootConfigurationTheApplicationGoesThroughItsFirstTransitionToItsScene) {
    ASSERT_TRUE(withFolderC({{"boot", "@S|/s/init.mhg|@ABc|/c/trig_\\c|"}, {"trig_BN", "@S|/s/trigger_broadcast.mhg|@R|/r/min.rc|@Message|A message of ours|@Expiry|99999|"}}));
    OnTheCapture on(root, "mheg_event=4,mheg_link=3,mheg_scene=3,mheg_action=4,mheg_program=3");
    ASSERT_TRUE(on.tuned);
    ReceiverProcess& receiver = on.receiver;
    size_t& from = on.from;
    ASSERT_TRUE(inTurn(receiver, from, {"mheg_application: DSM://a started: 299 objects\n",
                                        "mheg_link: link DSM://a 106 fires: event ContentAvailable source 45 data 0 (4 actions)\n",
                                        "mheg_link: link DSM://a 116 fires: event ContentAvailable source 45 data 0 (14 actions)\n",
                                        "mheg_link: link DSM://a 303 fires: event TestEvent source 49 data true (34 actions)\n",
                                        "mheg_program: Call CTO 16: succeeded\n",
                                        "mheg_link: link DSM://a 235 fires: event TestEvent source 53 data false (19 actions)\n",
                                        "mheg_scene: TransitionTo DSM://s/trans.mhg: requested\n",
                                        "mheg_link: link DSM://s/trans.mhg 1 fires: event IsRunning source 0 data - (1 actions)\n",
                                        "mheg_scene: TransitionTo DSM://s/trans.mhg: done (74 bytes, 1 objects, register 3)\n",
                                        "mheg_scene: TransitionTo DSM://s/init.mhg: requested\n",
                                        "mheg_scene: TransitionTo DSM://s/init.mhg: done (18075 bytes, 181 objects, register 3)\n",
                                        "mheg_program: Call WAI 25: succeeded\n", "mheg_program: Call GSI 21: succeeded\n",
                                        "mheg_program: Call BSI 22: succeeded\n"}));
    // Every call of GIS and RDa in the capture's scenes lies behind /a's variable 88, which
    // "/s/init.mhg" sets from GetEngineSupport "ICProfile(1)", then "(2)", then "(4)", each asked
    // only when the one before answered true (its links 151, 150, 149). The UK profile 0 has no
    // interaction-channel streaming, so "ICProfile(1)" is false: the scene takes its way without
    // the channel (its link 155 on variable 88 false, where 156 would activate link 38, which
    // calls GIS and leads to the RDa of link 134), and "/a" calls neither GIS nor RDa.
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/init.mhg 155 fires: event TestEvent source 88 data false (9 actions)\n", 120, from))
        << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/init.mhg 156 fires"));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_program: Call GIS"));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_program: Call RDa"));
    // "/s/init.mhg" looks this box up in "/r/device_attributes_list.rc" by its WhoAmI: no line
    // names it, so the "DEFAULT" line's "Blacklist" N holds. Its link 37 tests its variable 66
    // (set only for a blacklisted box) false, and link 119 takes the way of a box that is not
    // blacklisted: the scene's own key links (74 to 77) stay inactive; "/a" reads the boot
    // configuration's "ABc" entry, the name of the service's configuration with the service's
    // code from "/r/sid_reverse.cf" ("BN") in place of "\c", and that file's "S" entry names the
    // next scene: "/s/trigger_broadcast.mhg", through "/s/trans.mhg" again. Its "R" entry (the
    // configuration the red key opens) leaves the scene's red key link 62 active (link 55).
    EXPECT_NE(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/init.mhg 119 fires: event TestEvent source 66 data true (10 actions)\n"));
    ASSERT_TRUE(inTurn(receiver, from, {"mheg_link: link DSM://s/init.mhg 42 fires: event IsRunning source 42 data - (8 actions)\n",
                                        "mheg_link: link DSM://a 116 fires: event ContentAvailable source 45 data 0 (14 actions)\n",
                                        "mheg_scene: TransitionTo DSM://s/trans.mhg: done (74 bytes, 1 objects, register 3)\n",
                                        "mheg_scene: TransitionTo DSM://s/trigger_broadcast.mhg: done (13470 bytes, 167 objects, register 3)\n",
                                        "mheg_link: link DSM://s/trigger_broadcast.mhg 55 fires: event TestEvent source 46 data true (15 actions)\n"}));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/init.mhg 118 fires"));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/trigger_broadcast.mhg 56 fires"));
    // The trigger scene's own GIS (its link 118) waits on variable 88 too.
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/trigger_broadcast.mhg 118 fires"));
    // The configuration's "Message" entry makes the scene compare its "Expiry" with the date: its
    // link 96 calls /a's GCD with two integer variables of the scene as outputs (the scene's own
    // numbers, resolved in the scene whose link calls), and the expiry, far ahead, is later than
    // today: link 95 takes the message's way.
    EXPECT_TRUE(inTurn(receiver, from, {"mheg_link: link DSM://s/trigger_broadcast.mhg 96 fires: event TestEvent source 1 data true (5 actions)\n",
                                        "mheg_program: Call GCD 17: succeeded\n",
                                        "mheg_link: link DSM://s/trigger_broadcast.mhg 95 fires: event TestEvent source 5 data true (2 actions)\n"}));
    // With MHEG on, the keys of input register 3 reach the scene: red fires its link 62, which
    // opens the "R" configuration, the broadcast's own "/r/min.rc", whose "S" entry takes "/a" to
    // "/s/min.mhg" (input register 4).
    ASSERT_TRUE(ui(receiver, "osd"));
    ASSERT_TRUE(ui(receiver, "mheg_request"));
    receiver.type("MHEG 1\n");
    ASSERT_TRUE(receiver.waitFor("MHEG 1\n", 60, 0));
    ASSERT_TRUE(ui(receiver, "osd_release"));
    std::string line;
    ASSERT_TRUE(waitForState(receiver, "2", line)) << line;
    std::smatch state = mhegState(receiver, line);
    ASSERT_FALSE(state.empty()) << line;
    EXPECT_EQ("DSM://s/trigger_broadcast.mhg", std::string(state[6])) << line;
    EXPECT_EQ("3", std::string(state[7])) << line;
    from = receiver.mark();
    const size_t red = from;
    receiver.type("ir_press " + std::to_string(pcremote::kRed) + "\n");
    ASSERT_TRUE(inTurn(receiver, from, {"mheg_link: link DSM://s/trigger_broadcast.mhg 62 fires: event UserInput source 0 data 100 (4 actions)\n",
                                        "mheg_link: link DSM://s/trigger_broadcast.mhg 156 fires: event TestEvent source 46 data true (13 actions)\n",
                                        "mheg_scene: TransitionTo DSM://s/trans.mhg: done (74 bytes, 1 objects, register 3)\n",
                                        "mheg_scene: TransitionTo DSM://s/min.mhg: done (13876 bytes, 138 objects, register 4)\n"}));
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key 529\n", red));
    for (int attempt = 0; attempt < 120; ++attempt) {
        state = mhegState(receiver, line);
        if (!state.empty() && state[6] == "DSM://s/min.mhg" && state[7] == "4") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_FALSE(state.empty()) << line;
    EXPECT_EQ("DSM://s/min.mhg", std::string(state[6])) << line;
    EXPECT_EQ("4", std::string(state[7])) << line;
    // Register 4 holds the digits: "1" reaches the scene, where no link takes it; a key outside
    // the register reaches the UI; text fires the scene's link 72, which opens "/c/boot" again
    // and so returns to "/s/init.mhg".
    from = receiver.mark();
    receiver.type("ir_press 1\n");
    EXPECT_TRUE(receiver.waitFor("mheg_event: key 6: no link takes it\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key 513\n", from));
    from = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kPlay) + "\n");
    EXPECT_TRUE(receiver.waitFor("test ui: key 534\n", 60, from)) << receiver.seen().substr(from);
    from = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kText) + "\n");
    EXPECT_TRUE(inTurn(receiver, from, {"mheg_link: link DSM://s/min.mhg 72 fires: event UserInput source 0 data 104 (5 actions)\n",
                                        "mheg_scene: TransitionTo DSM://s/init.mhg: done (18075 bytes, 181 objects, register 3)\n"}));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_program: Call GIS"));
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_program: Call RDa"));
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

// A boot configuration of ours whose first scene lies in a module the capture never completes
// ("/s/status.mhg"): the request ends at the module's time-out and reaches "/a" as engine event
// 2, which its link 120 (active from the start) takes: not "init.mhg" nor "tv.mhg", so its token
// group's last action slot runs (link 242), which opens "/r/apol.rc".
TEST_F(MhegEngineOnAir, AFirstSceneThatNeverComesReachesTheApplicationAsEngineEvent2) {
    ASSERT_TRUE(withFolderC({{"boot", "@S|/s/status.mhg|"}}));
    OnTheCapture on(root, "mheg_event=3,mheg_link=3,mheg_scene=3");
    ASSERT_TRUE(on.tuned);
    ASSERT_TRUE(inTurn(on.receiver, on.from, {"mheg_scene: TransitionTo DSM://s/trans.mhg: done (74 bytes, 1 objects, register 3)\n",
                                              "mheg_scene: TransitionTo DSM://s/status.mhg: requested\n",
                                              "mheg_event: DSM://s/status.mhg: scene unavailable (response 4): engine event 2\n",
                                              "mheg_link: link DSM://a 120 fires: event EngineEvent source 0 data 2 (6 actions)\n",
                                              "mheg_link: link DSM://a 123 fires: event TestEvent source 71 data true (4 actions)\n",
                                              "mheg_link: link DSM://a 242 fires: event TestEvent source 72 data true (2 actions)\n"}, 240));
    EXPECT_EQ(std::string::npos, on.receiver.seen().find("mheg_scene: TransitionTo DSM://s/status.mhg: done"));
    on.receiver.type("STANDBY\n");
    EXPECT_EQ(0, on.receiver.waitForExit());
}

// A boot configuration of ours whose first scene is "/s/splash.mhg": once running, the scene
// sends itself the TestEvent of its variable 40, whose link 38 writes the time and date into its
// variable 43 through /a's programs, with the scene's variables as inputs and outputs: GCD gives
// the date and the seconds, FDa formats "%H:%M", the day ("%D") and the month ("%X"), and GSS
// takes the month's name from "JanFeb...Dec". The text differs from the "12:00" that the scene's
// text 29 starts with, so link 60 sets it as the text's content.
TEST_F(MhegEngineOnAir, TheSplashSceneWritesTheDateThroughTheApplicationsPrograms) {
    ASSERT_TRUE(withFolderC({{"boot", "@S|/s/splash.mhg|"}}));
    OnTheCapture on(root, "mheg_event=3,mheg_link=3,mheg_scene=3,mheg_action=4,mheg_program=3");
    ASSERT_TRUE(on.tuned);
    EXPECT_TRUE(inTurn(on.receiver, on.from,
                       {"mheg_scene: TransitionTo DSM://s/trans.mhg: done (74 bytes, 1 objects, register 3)\n",
                        "mheg_scene: TransitionTo DSM://s/splash.mhg: done (",
                        "mheg_link: link DSM://s/splash.mhg 38 fires: event TestEvent source 40 data true (18 actions)\n",
                        "mheg_program: Call GCD 17: succeeded\n", "mheg_program: Call GSS 13: succeeded\n",
                        "mheg_link: link DSM://s/splash.mhg 60 fires: event TestEvent source 43 data true (2 actions)\n",
                        "mheg_action: SetData DSM://s/splash.mhg 29: true\n"},
                       240));
    // The three FDa of link 38, between its GCD and its GSS.
    const std::string& seen = on.receiver.seen();
    size_t gcd = seen.find("mheg_program: Call GCD 17: succeeded\n");
    size_t gss = seen.find("mheg_program: Call GSS 13: succeeded\n", gcd);
    size_t formats = 0;
    for (size_t at = seen.find("mheg_program: Call FDa 18: ", gcd); at < gss; at = seen.find("mheg_program: Call FDa 18: ", at + 1)) {
        EXPECT_EQ(0u, seen.compare(at, 37, "mheg_program: Call FDa 18: succeeded\n")) << seen.substr(at, 60);
        ++formats;
    }
    EXPECT_EQ(3u, formats) << seen.substr(on.from);
    on.receiver.type("STANDBY\n");
    EXPECT_EQ(0, on.receiver.waitForExit());
}

// "/a"'s stream 156 presents the service's own video in the whole screen behind its scenes: with
// the engine running, video 158 and audio 157 start on the service's default components (PIDs
// 501 and 502 at the supervisor); in the carousel's "/s/trigger_broadcast.mhg" (no aspect ratio
// of its own) the video's box is the whole screen, so the MHEG client hands its scaling helper
// the full-screen windows for both picture shapes (before the scene, with none current, the
// engine places nothing: action 0). The capture keeps none of the service's video packets; here
// it carries running video (the decoders' colour bars stand for its pictures): the screen shows
// the bars across the whole screen wherever the scene leaves the MHEG plane transparent, which
// "/s/trigger_broadcast.mhg" does everywhere (its running texts are of one pixel or off the
// screen); "/s/splash.mhg" covers the whole plane with its opaque rectangles, so no bar shows;
// in "/s/min.mhg" its one running text ("Press GREEN to return", light grey on a translucent
// black) lies over the bars, and the bars show around it.
TEST_F(MhegEngineOnAir, TheApplicationsStreamPresentsTheServicesVideoInTheFullScreenWindows) {
    ASSERT_NO_FATAL_FAILURE(putTheCaptureWithVideoOnAir());
    VideoTestPattern testPattern;
    OnTheCapture on(root, "mheg_video=3,mheg_audio=3,mheg_scene=3,slx/mhegclient=4");
    ASSERT_TRUE(on.tuned);
    ReceiverProcess& receiver = on.receiver;
    ASSERT_TRUE(receiver.waitFor("mheg_application: DSM://a started: 299 objects\n", 60, on.from)) << receiver.seen().substr(on.from);
    ASSERT_TRUE(mhegOn(receiver)) << "the engine does not run";
    EXPECT_TRUE(receiver.waitFor("mheg_video: video 158: service 4352 tag -1 shown\n", 60, on.from)) << receiver.seen().substr(on.from);
    EXPECT_TRUE(receiver.waitFor("mheg_audio: audio 157: service 4352 tag -1 started\n", 60, on.from)) << receiver.seen().substr(on.from);
    EXPECT_TRUE(receiver.waitForReply("rt_gvidpid", "501", 60));
    EXPECT_TRUE(receiver.waitForReply("rt_gaudpid", "502", 60));
    // Traced on the client's call-back thread: waited for, not looked up.
    EXPECT_TRUE(receiver.waitFor("slx/mhegclient: video windows: action 0 aspect 0, 4:3 (0,0 0x0) to (0,0 0x0), 16:9 (0,0 0x0) to (0,0 0x0)\n",
                                 60, on.from))
        << receiver.seen().substr(on.from);

    size_t from = receiver.mark();
    receiver.type("MHEG scene /s/trigger_broadcast.mhg\n");
    ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM://s/trigger_broadcast.mhg: done (", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("slx/mhegclient: video windows: action 1 aspect 0, 4:3 (0,0 720x576) to (0,0 720x576), 16:9 (0,0 720x576) "
                                 "to (0,0 720x576)\n",
                                 60, from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(sceneOverTheBars(receiver, "mheg-capture-video-trigger.png", "trigger_broadcast.mhg"));

    from = receiver.mark();
    receiver.type("MHEG scene /s/splash.mhg\n");
    ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM://s/splash.mhg: done (", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(sceneOverTheBars(receiver, "mheg-capture-video-splash.png", "splash.mhg"));

    from = receiver.mark();
    receiver.type("MHEG scene /s/min.mhg\n");
    ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM://s/min.mhg: done (", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(sceneOverTheBars(receiver, "mheg-capture-video-min.png", "min.mhg"));
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

class MhegEngineStandbyOnAir : public DemoAppOnAirTest {};

TEST_F(MhegEngineStandbyOnAir, StandbyStopsTheEngineAndWakingStartsIt) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(hasThreadNamed(receiver->pid(), "MHEG Event"));
    size_t from = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from));
    EXPECT_FALSE(hasThreadNamed(receiver->pid(), "MHEG Event"));
    std::string line;
    std::smatch m = mhegState(*receiver, line);
    ASSERT_FALSE(m.empty()) << line;
    EXPECT_EQ("0", std::string(m[2])) << line;
    press(pcremote::kPower);
    bool running = false;
    for (int attempt = 0; attempt < 120 && !running; ++attempt) {
        m = mhegState(*receiver, line);
        running = !m.empty() && m[2] == "2" && hasThreadNamed(receiver->pid(), "MHEG Event");
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(running) << line;
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace mhegengineonairtest
