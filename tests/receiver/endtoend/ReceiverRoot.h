// What the end-to-end tests do to a test's root folder before the receiver starts on it.
#ifndef TESTS_RECEIVER_ENDTOEND_RECEIVERROOT_H
#define TESTS_RECEIVER_ENDTOEND_RECEIVERROOT_H

#include "tests/support/DemoBroadcast.h"
#include "tests/support/TestRootFolder.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The decoders' test pattern (colour bars) in place of the broadcast's own pictures in the
// receivers a test starts, for tests that read where the video windows lie from their bars.
struct VideoTestPattern {
    VideoTestPattern() { setenv("QUOLT_VIDEO_TEST_PATTERN", "1", 1); }
    ~VideoTestPattern() { unsetenv("QUOLT_VIDEO_TEST_PATTERN"); }
};

namespace receiverroot {

// Plugs the folder as a USB stick (quolt-usb plug sdb) into the receiver on that root, whose event
// log speaks (receiver/events=3): the drive number it connects as, or -1 when it says nothing of
// the stick within a minute.
template <class Receiver>
int plugStick(Receiver& receiver, const std::string& root, const std::string& folder) {
    size_t from = receiver.mark();
    if (std::system(("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + folder + "'").c_str()) != 0) return -1;
    if (!receiver.waitFor("receiver/events: device connected read-write: ", 60, from)) return -1;
    std::string line = receiver.seen().substr(receiver.seen().find("device connected read-write: ", from));
    size_t at = line.find(", drive ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
}

// The receivers started while it lives trace at these levels (QUOLT_TRACE_LEVELS); the variable
// is as it was again when it goes.
class TraceLevels {
public:
    explicit TraceLevels(const char* levels) {
        const char* before = getenv("QUOLT_TRACE_LEVELS");
        m_had = before != nullptr;
        m_before = m_had ? before : "";
        setenv("QUOLT_TRACE_LEVELS", levels, 1);
    }
    ~TraceLevels() {
        if (m_had) setenv("QUOLT_TRACE_LEVELS", m_before.c_str(), 1);
        else unsetenv("QUOLT_TRACE_LEVELS");
    }
    TraceLevels(const TraceLevels&) = delete;
    TraceLevels& operator=(const TraceLevels&) = delete;

private:
    bool m_had;
    std::string m_before;
};

// The stand-in hardware tools first on PATH, as tools/run-receiver.sh puts them; and SIGPIPE
// ignored, so that a receiver that ends early fails the test with what it wrote rather than
// ending the test's process.
inline void useStandInTools() {
    signal(SIGPIPE, SIG_IGN);
    std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (std::string(QUOLT_SOURCE_DIR) + "/platform/tools/bin:" + path).c_str(), 1);
}

// The software profile text with the first-time installation switched off: a box installed
// before, as most suites want it (the first-time installation's own suite leaves it on).
inline std::string installedProfileText(const std::string& text) {
    std::string profile = text;
    size_t at = profile.find("\nConfig {\n");
    if (at == std::string::npos) return profile;
    profile.insert(at + 10, "    FirstTimeInstallation {\n        Enabled = 0\n    }\n");
    return profile;
}

// The PC's profile images in the root (the software profile compiled with the first-time
// installation off unless `installation`) and the simulated box prepared; false when a step fails.
inline bool installPcProfiles(const std::string& root, bool installation = false) {
    std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
    std::string images = QUOLT_PC_PROFILE_IMAGES;
    if (system(("mkdir -p '" + profiles + "' && cp '" + images + "/hwprofile.bin' '" + images + "/swprofile.bin' '" + profiles + "/'").c_str()) != 0)
        return false;
    if (!installation) {
        std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/swprofile.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream(root + "/swprofile-installed.txt") << installedProfileText(text.str());
        if (system((std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/swprofile-installed.txt' '" + profiles + "/swprofile.bin' > /dev/null")
                       .c_str()) != 0)
            return false;
    }
    return system(("QUOLT_ROOT='" + root + "' quolt-box prepare > /dev/null").c_str()) == 0;
}

// The root's software profile (installPcProfiles' installed text) edited and compiled again;
// false when the edit (false: the text was not as it expected) or a step fails.
template <typename Edit>
bool editInstalledProfile(const std::string& root, Edit edit) {
    std::string path = root + "/swprofile-installed.txt";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string profile = text.str();
    if (!edit(profile)) return false;
    std::ofstream(path) << profile;
    std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
    return system((std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + path + "' '" + profiles + "/swprofile.bin' > /dev/null").c_str()) == 0;
}

// The root's software profile compiled again with the customer name `name` in place of the PC's
// "QUOLT"; false when a step fails.
inline bool setCustomerName(const std::string& root, const std::string& name) {
    return editInstalledProfile(root, [&](std::string& profile) {
        const std::string pc = "Name = \"QUOLT\"";
        size_t at = profile.find(pc);
        if (at == std::string::npos) return false;
        profile.replace(at, pc.size(), "Name = \"" + name + "\"");
        return true;
    });
}

// A broadcast made in folder demo copied into the root's "broadcast" folder; false when it fails.
inline bool copyBroadcast(const std::string& demo, const std::string& root) {
    return system(("mkdir -p '" + root + "/broadcast' && cp '" + demo + "'/headend.txt '" + demo + "'/mux*.ts '" + root + "/broadcast/'")
                      .c_str()) == 0;
}

// The demo broadcast (made once per build tree) copied into the root's "broadcast" folder; false
// when a step fails.
// With regions, the regional demo broadcast instead (its own folder).
inline bool installDemoBroadcast(const std::string& root, bool regions = false) {
    std::string demo = std::string(QUOLT_BINARY_DIR) + (regions ? "/demo-broadcast-regions" : "/demo-broadcast");
    return (regions ? testsupport::makeRegionDemoBroadcast(demo) : testsupport::makeDemoBroadcast(demo)) && copyBroadcast(demo, root);
}

// A fresh test root folder with the stand-in tools on PATH, the PC profiles and the demo
// broadcast: what every end-to-end test on the demo broadcast starts from (a box installed before
// unless `installation`); empty when a step fails.
inline std::string demoBroadcastRoot(bool installation = false) {
    useStandInTools();
    std::string root = testRootFolder();
    if (root.empty() || !installDemoBroadcast(root) || !installPcProfiles(root, installation)) return "";
    return root;
}

// A fresh test root folder as demoBroadcastRoot's (a box installed before) on another broadcast,
// made once per build tree in its folder `name` by `make`; empty when a step fails.
inline std::string rootOnBroadcast(const char* name, bool (*make)(const std::string&)) {
    useStandInTools();
    std::string root = testRootFolder();
    std::string demo = std::string(QUOLT_BINARY_DIR) + "/" + name;
    if (root.empty() || !make(demo) || !copyBroadcast(demo, root) || !installPcProfiles(root)) return "";
    return root;
}

// On the short-episode broadcast.
inline std::string shortEpisodeRoot() { return rootOnBroadcast("demo-broadcast-short", testsupport::makeShortEpisodeBroadcast); }

// On the HbbTV demo broadcast (the test application on "Quolt One"); the root's copy of mux1.ts is
// the test's own to write over.
inline std::string hbbtvDemoRoot() { return rootOnBroadcast("demo-broadcast-hbbtv", testsupport::makeHbbTvDemoBroadcast); }

}  // namespace receiverroot

#endif
