// The internet update through the control task: the receiver's own internet update monitor (the
// one the task makes when none is given) searches two update servers, pyftpdlib peers on
// 127.0.0.1, through the download engine. The first serves a DCF signed by a foreign key, the
// second one signed by the maker's key; the search's progress (message 40) and the announced
// update (message 41) reach the update publishers, and activating the written image puts the
// served file into the kernel partition of the flash stand-in.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_tulve.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/IDownload.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace webupdateroadtest {

using updatetest::Bytes;

const char kUser[] = "update";
const char kPassword[] = "Pw-2c81e";

// Everything the update publishers raised, one line each, in order; any thread.
class Heard : public AnyUpdateFinderListener, public AnyUpdateMonitorListener {
public:
    void updateFinding(int percent) override { add("finding " + std::to_string(percent)); }
    void updateLoading(int percent) override { add("loading " + std::to_string(percent)); }
    void updateComplete() override { add("complete"); }
    void updateAuthenticationError() override { add("authentication error"); }
    void updateWriteError() override { add("write error"); }
    void webUpdateFinding(int percent) override { add("web finding " + std::to_string(percent)); }
    void webUpdateLoading(int percent) override { add("web loading " + std::to_string(percent)); }
    void webUpdateComplete() override { add("web complete"); }
    void webUpdateAuthenticationError() override { add("web authentication error"); }
    void webUpdateWriteError() override { add("web write error"); }
    void updateMonitor(UpdateType, const IVRASoftwareUpdateIdentifiers&, const RFChannelDetails&, IVRASoftwareUpdateDownloadType,
                       const VectorOfIVRASoftwareUpdateMessageText&, const VectorOfIVRASoftwareUpdateSchedule&,
                       const IVRASoftwareUpdateProprietaryData&, unsigned, unsigned, bool, unsigned) override {
        add("over-air announcement");
    }
    void webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType hint,
                          const VectorOfIVRASoftwareUpdateMessageText& texts) override {
        std::string line = "announced " + std::to_string(static_cast<int>(type));
        for (uint32_t value : identifiers.values) line += " " + std::to_string(value);
        line += " hint " + std::to_string(static_cast<int>(hint));
        for (const IVRASoftwareUpdateMessageText& text : texts) line += std::string(" ") + text.language.charArray() + ":" + text.text.charArray();
        add(line);
    }

    bool contains(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
    }

    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

class WebUpdateRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        const char* path = getenv("PATH");
        m_path = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + m_path).c_str(), 1);
        zaz_fs_set_initialised(true);
        zaz_tulve_reset();
        zaz_flashburner_reset();
        ASSERT_TRUE(plat_add_flash_image(1, "kernel", 0x80000));
        ASSERT_TRUE(plat_add_flash_image(3, "oadflag", 0x20000));
        ASSERT_TRUE(updatetest::makeKey("maker", 1, 1));
        ASSERT_TRUE(updatetest::makeKey("foreign", 0, 0));
        m_image.resize(300000);
        for (size_t i = 0; i < m_image.size(); ++i) m_image[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
        for (int server = 0; server < 2; ++server) {
            std::string folder = serverFolder(server);
            ASSERT_TRUE(updatetest::run("mkdir -p '" + folder + "/images' '" + folder + "/0009E5'"));
            updatetest::writeText(folder + "/ping.me", "pong\n");
            updatetest::writeBytes(imagePath(server), m_image);
            ASSERT_TRUE(m_servers[server].start("ftp_peer.py", {"--root", updatetest::rootPath("/ftp" + std::to_string(server)), "--user",
                                                                kUser, "--password", kPassword}));
            m_profile.addFtpUpdateServer(server, m_servers[server].port(), kUser, kPassword);
        }
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.attach();
    }

    void TearDown() override {
        if (m_task != nullptr) {
            m_task->getUpdateFinderPublisher()->deregisterListener(&m_heard);
            m_task->getWebUpdateFinderPublisher()->deregisterListener(&m_heard);
            m_task->getUpdateMonitorPublisher()->deregisterListener(&m_heard);
            m_task->getWebUpdateMonitorPublisher()->deregisterListener(&m_heard);
        }
        m_facade.reset();
        m_task.reset();
        IDownload::destroyInstance();
        for (PeerProcess& server : m_servers) server.stop();
        zaz_tulve_reset();
        zaz_fs_set_initialised(false);
        SoftwareProfile::detach();
        setenv("PATH", m_path.c_str(), 1);
        QuoltTimerTerminate();
    }

    std::string serverFolder(int server) { return updatetest::rootPath("/ftp" + std::to_string(server) + "/quolt_box"); }
    std::string imagePath(int server) { return serverFolder(server) + "/images/image.bin"; }

    // The DCF of the server: version 298, one file written whole, signed by key.
    void serveDcf(int server, const std::string& key) {
        std::string digestFile = updatetest::rootPath("/image.sha");
        ASSERT_TRUE(updatetest::run("sha256sum '" + imagePath(server) + "' | cut -c1-64 > '" + digestFile + "'"));
        Bytes digest = updatetest::readBytes(digestFile);
        ASSERT_GE(digest.size(), 64u);
        std::string text = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nReason=Faster guide\r\nPermission=0\r\n"
                           "Load=/images/image.bin\r\nAddress=0\r\nAuthentication=" +
                           std::string(digest.begin(), digest.begin() + 64) + "\r\nSourceStart=0\r\nSourceEnd=" +
                           std::to_string(m_image.size() - 1) + "\r\nTarget=0\r\nEnd\r\n";
        Bytes dcf = updatetest::makeDcf(text, {"sign:1:" + updatetest::privateKey(key)}, key);
        ASSERT_FALSE(dcf.empty());
        updatetest::writeBytes(serverFolder(server) + "/0009E5/quolt_box.dcf", dcf);
    }

    void start() {
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &m_timeKeeper;
        collaborators.eitCacheController = &m_eit;
        m_task.reset(new IVRAControlTask(m_setTop, collaborators));
        ASSERT_TRUE(m_task->initialise());
        m_facade.reset(new IVRAControlInterface(*m_task));
        m_task->getUpdateFinderPublisher()->registerListener(&m_heard);
        m_task->getWebUpdateFinderPublisher()->registerListener(&m_heard);
        m_task->getUpdateMonitorPublisher()->registerListener(&m_heard);
        m_task->getWebUpdateMonitorPublisher()->registerListener(&m_heard);
    }

    std::string m_path;
    SoftwareProfile m_profile;
    PeerProcess m_servers[2];
    Bytes m_image;
    TestTuner m_tuner{0};
    TestSetTop m_setTop{{&m_tuner}};
    TestTimeKeeper m_timeKeeper;
    TestEITCacheController m_eit;
    Heard m_heard;
    std::unique_ptr<IVRAControlTask> m_task;
    std::unique_ptr<IVRAControlInterface> m_facade;
};

TEST_F(WebUpdateRoad, AServedUpdateIsWrittenAnnouncedAndActivated) {
    serveDcf(0, "foreign");
    serveDcf(1, "maker");
    start();
    // Trigger 3: a search that goes on past an update that is not valid.
    ASSERT_TRUE(m_facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(3), static_cast<WebSearchType>(2)));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_heard.contains("web complete"); }, 90000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_facade->isWebScanInProgress(); }, 30000));
    std::vector<std::string> lines = m_heard.lines();
    auto refused = std::find(lines.begin(), lines.end(), "web authentication error");
    auto announced = std::find(lines.begin(), lines.end(), "announced 5 2533 0 0 0 298 hint 1 eng:Faster guide");
    auto complete = std::find(lines.begin(), lines.end(), "web complete");
    EXPECT_LT(refused, announced) << "the foreign key's DCF is refused before the maker's is announced";
    EXPECT_LT(announced, complete);
    EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "over-air announcement"));
    EXPECT_TRUE(updatetest::run("cmp -s '" + updatetest::rootPath("/root/oad/tmp.bin") + "' '" + imagePath(1) + "'"));

    ASSERT_TRUE(m_facade->activateWebUpdate());
    Bytes kernel = updatetest::readBytes(updatetest::rootPath("/dev/mtd1"));
    ASSERT_GE(kernel.size(), m_image.size());
    EXPECT_TRUE(std::equal(m_image.begin(), m_image.end(), kernel.begin())) << "the kernel partition holds the served file";
    EXPECT_EQ(0x55, updatetest::readBytes(updatetest::rootPath("/dev/mtd3")).at(0));
}

}  // namespace webupdateroadtest
