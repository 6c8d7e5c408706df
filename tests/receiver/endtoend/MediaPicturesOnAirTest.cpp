// The media side in the running receiver: its start-up names the media file reader and the image
// client no longer absent and starts their threads; the console's IMGSHOW shows a JPEG from a USB
// stick on screen (saved with screen_png, kept, read with PIL) and IMGHIDE takes it away.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

// The receiver's threads of that name.
unsigned threadsOf(pid_t pid, const std::string& name) {
    unsigned count = 0;
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(folder.c_str());
    if (tasks == nullptr) return 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(folder + "/" + entry->d_name + "/comm");
        std::string line;
        std::getline(comm, line);
        count += line == name;
    }
    closedir(tasks);
    return count;
}

class MediaPicturesOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS", "receiver/events=3,slx/ImageIf=3", 1);
    }
    void TearDown() override {
        if (m_hadLevels) setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        else unsetenv("QUOLT_TRACE_LEVELS");
    }

    // Saves the screen as name (kept among the test's screens) and gives its path once PIL reads it.
    std::string screen(ReceiverProcess& receiver, const std::string& name) {
        std::string inRoot = "/" + name;
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        unlink((root + inRoot).c_str());
        receiver.type("screen_png " + inRoot + "\n");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (system(("/usr/bin/python3 -c \"from PIL import Image; Image.open('" + root + inRoot + "').load()\" 2>/dev/null").c_str()) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return "";
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (system(("mkdir -p '" + std::string(QUOLT_UI_ON_AIR_SCREENS) + "' && cp '" + root + inRoot + "' '" + kept + "'").c_str()) != 0) return "";
        return kept;
    }

    std::string root;
    bool m_hadLevels = false;
    std::string m_levels;
};

}  // namespace

TEST_F(MediaPicturesOnAir, ImgshowShowsAPictureFromTheStickAndImghideClearsIt) {
    // A picture of four coloured quarters on the stick.
    // The stick is one the receiver records to as well (its DVR folder), so that no format
    // question comes over the picture.
    run("mkdir -p '" + root + "/stick/pictures' '" + root + "/stick/DVR/RECS'");
    run("/usr/bin/python3 -c \"from PIL import Image, ImageDraw; i = Image.new('RGB', (640, 480), (220, 30, 30)); d = ImageDraw.Draw(i); "
        "d.rectangle([320, 0, 639, 239], fill=(30, 200, 40)); d.rectangle([0, 240, 319, 479], fill=(30, 40, 220)); "
        "d.rectangle([320, 240, 639, 479], fill=(240, 240, 240)); i.save('" + root + "/stick/pictures/x.jpg', quality=92)\"");

    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    for (const char* wired : {"MediaFileReader", "ImageClient"})
        EXPECT_EQ(std::string::npos, receiver.seen().find(std::string("absent: ") + wired)) << wired;
    EXPECT_EQ(1u, threadsOf(receiver.pid(), "MediaFileReader"));

    size_t from = receiver.mark();
    int drive = receiverroot::plugStick(receiver, root, root + "/stick");
    ASSERT_GE(drive, 0) << receiver.seen().substr(from);

    from = receiver.mark();
    receiver.type("IMGSHOW \"" + std::to_string(drive) + ",a:/pictures/x.jpg\"\n");
    ASSERT_TRUE(receiver.waitFor("slx/imageif: decode of " + std::to_string(drive) + ",a:/pictures/x.jpg: 0", 60, from)) << receiver.seen().substr(from);
    // The fitted picture, 300 x 225, is drawn at the top left of the 300 x 300 area after the decode.
    std::string shown;
    bool seen = false;
    for (int attempt = 0; attempt < 30 && !seen; ++attempt) {
        shown = screen(receiver, "media-imgshow.png");
        ASSERT_FALSE(shown.empty());
        seen = runPythonPeer(std::string(QUOLT_MEDIA_ON_AIR_PEERS) + "/picture_check.py", "shown " + shown);
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(seen) << shown;
    // The console's image interface decodes on its own thread while it holds the picture.
    EXPECT_EQ(1u, threadsOf(receiver.pid(), "ImageDecoder"));

    receiver.type("IMGHIDE\n");
    ASSERT_TRUE(receiver.waitFor("Hiding image", 60, from));
    bool gone = false;
    for (int attempt = 0; attempt < 30 && !gone; ++attempt) {
        std::string hidden = screen(receiver, "media-imghide.png");
        ASSERT_FALSE(hidden.empty());
        gone = runPythonPeer(std::string(QUOLT_MEDIA_ON_AIR_PEERS) + "/picture_check.py", "gone " + hidden);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(0u, threadsOf(receiver.pid(), "ImageDecoder"));
}
