// The internet update: download control files and image files served by pyftpdlib on
// 127.0.0.1, processed by the internet DCF processor (verify only, or write and read back),
// a table of refused files of which none writes a byte, and the whole road through the engine
// and the internet update monitor over two servers.
#include "UpdateTestSupport.h"
#include "porting/system/zaz_download.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_tulve.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "update/IDCFProcessor.h"
#include "update/IDownload.h"
#include "update/WebUpdateMonitor.h"

#include <mutex>

namespace internetupdatetest {

using namespace updatetest;

const char kUser[] = "update";
const char kPassword[] = "Pw-2c81e";
const char kDcfPath[] = "/0009E5/quolt_box.dcf";

struct Recorder : AnyIDownloadReporter {
    std::vector<int> errors;
    std::vector<std::string> texts;
    void setDownloadError(int code, bool) override { errors.push_back(code); }
    void notifySoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType, unsigned, unsigned count,
                                      const DIRU_SoftwareUpdateMessageText* list) override {
        for (unsigned i = 0; i < count; ++i) {
            texts.push_back(std::string(list[i].language) + ":" +
                            std::string(reinterpret_cast<const char*>(list[i].text), list[i].length));
        }
    }
};

struct Sink : AnyWebUpdateMonitorSink {
    std::mutex lock;
    std::vector<WebUpdateFinderReport> reports;
    std::vector<WebUpdateAnnouncement> announcements;
    void postFinderReport(WebUpdateFinderReport report) override {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back(report);
    }
    void postAnnouncement(WebUpdateAnnouncement announcement) override {
        std::lock_guard<std::mutex> guard(lock);
        announcements.push_back(announcement);
    }
    bool completed() {
        std::lock_guard<std::mutex> guard(lock);
        for (const WebUpdateFinderReport& report : reports) {
            if (report.complete) return true;
        }
        return false;
    }
};

std::string sha256Of(const std::string& path) {
    std::string out = path + ".sha";
    if (!run("sha256sum '" + path + "' | cut -c1-64 > '" + out + "'")) return "";
    Bytes digest = readBytes(out);
    return std::string(digest.begin(), digest.begin() + 64);
}

class InternetUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_fs_set_initialised(true);
        zaz_tulve_reset();
        zaz_flashburner_reset();
        ASSERT_TRUE(makeKey("maker", 1, 1));
        ASSERT_TRUE(makeKey("foreign", 0, 0));
        m_image.resize(300000);
        for (size_t i = 0; i < m_image.size(); ++i) m_image[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
        for (int server = 0; server < 2; ++server) {
            std::string folder = serverFolder(server);
            ASSERT_TRUE(run("mkdir -p '" + folder + "/images' '" + folder + "/0009E5'"));
            writeText(folder + "/ping.me", "pong\n");
            writeBytes(folder + "/images/image.bin", m_image);
        }
        m_digest = sha256Of(serverFolder(0) + "/images/image.bin");
        ASSERT_EQ(64u, m_digest.size());
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
    }

    void TearDown() override {
        IDownload::destroyInstance();
        for (PeerProcess& server : m_servers) server.stop();
        zaz_tulve_reset();
        zaz_fs_set_initialised(false);
        SoftwareProfile::detach();
    }

    std::string serverFolder(int server) { return rootPath("/ftp" + std::to_string(server) + "/quolt_box"); }

    // Starts count FTP servers as update servers 0 and up.
    void startServers(int count, bool successive = false) {
        for (int server = 0; server < count; ++server) {
            std::vector<std::string> options = {"--root", rootPath("/ftp" + std::to_string(server)), "--user", kUser, "--password", kPassword};
            if (successive) options.push_back("--successive");
            ASSERT_TRUE(m_servers[server].start("ftp_peer.py", options));
            m_profile.addFtpUpdateServer(server, m_servers[server].port(), kUser, kPassword);
        }
        m_profile.attach();
    }

    // The usual text: one file written whole at offset 0 of the new image.
    std::string dcfText(const std::string& extra = "", const std::string& digest = "") {
        return std::string("Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nReason=Faster guide\r\n") + extra +
               "Load=/images/image.bin\r\nAddress=0\r\nAuthentication=" + (digest.empty() ? m_digest : digest) +
               "\r\nSourceStart=0\r\nSourceEnd=" + std::to_string(m_image.size() - 1) + "\r\nTarget=0\r\nEnd\r\n";
    }

    void serveDcf(int server, const Bytes& dcf) { writeBytes(serverFolder(server) + kDcfPath, dcf); }

    std::string signWith(const std::string& key) { return "sign:1:" + privateKey(key); }

    // Processes the DCF of server 0 with the search type.
    CountedPointerOfBurner process(Recorder& recorder, int searchType) {
        CountedPointerOfIFileBody dcf = IFileBody::open(nullptr, kDcfPath, 0, IDCFProcessor::MAX_DCF_SIZE);
        if (dcf.isNull()) {
            recorder.errors.push_back(2);
            return CountedPointerOfBurner();
        }
        IDCFProcessor processor(recorder);
        return processor.process(dcf, 0, searchType);
    }

    bool temporaryImageExists() { return access(rootPath("/root/oad/tmp.bin").c_str(), F_OK) == 0; }

    SoftwareProfile m_profile;
    PeerProcess m_servers[2];
    Bytes m_image;
    std::string m_digest;
};

TEST_F(InternetUpdate, WriteSearchWritesTheServedFile) {
    startServers(1);
    serveDcf(0, makeDcf(dcfText(), {signWith("maker")}));
    Recorder recorder;
    CountedPointerOfBurner burner = process(recorder, IDCFProcessor::SEARCH_WRITE);
    ASSERT_FALSE(burner.isNull());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(298ul, burner->version());
    EXPECT_EQ((std::vector<std::string>{"eng:Faster guide"}), recorder.texts);
    EXPECT_TRUE(run("cmp -s '" + rootPath("/root/oad/tmp.bin") + "' '" + serverFolder(0) + "/images/image.bin'"));
}

TEST_F(InternetUpdate, VerifySearchWritesNothing) {
    startServers(1);
    serveDcf(0, makeDcf(dcfText(), {signWith("maker")}));
    Recorder recorder;
    EXPECT_FALSE(process(recorder, IDCFProcessor::SEARCH_VERIFY).isNull());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_FALSE(temporaryImageExists());
}

// Each refused DCF reports its error and writes nothing.
TEST_F(InternetUpdate, RefusedFilesWriteNothing) {
    startServers(1);
    std::string loads;
    for (int i = 0; i < 201; ++i) loads += "Load=/images/image.bin\r\n";
    std::string wrongDigest(64, 'a');
    std::string upperDigest = m_digest;
    for (char& c : upperDigest) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    Bytes good = makeDcf(dcfText(), {signWith("maker")});
    Bytes textFlipped = good;
    textFlipped[40] ^= 0x01;
    struct Case {
        const char* name;
        Bytes dcf;
        int searchType;
        int error;
    };
    std::vector<Case> cases = {
        {"a byte of the text flipped", textFlipped, 2, 5},
        {"a foreign key", makeDcf(dcfText(), {signWith("foreign")}), 2, 5},
        {"a key that is missing", makeDcf(dcfText(), {"sign:4:" + privateKey("maker")}), 2, 4},
        {"unsigned", makeDcf(dcfText(), {}), 2, 6},
        {"another receiver's name", makeDcf("Target=/0009E5/quolt_box.dcf2" + dcfText().substr(28), {signWith("maker")}), 2, 3},
        {"a version range above the receiver's", makeDcf(dcfText("VersionRangeMin=400\r\n"), {signWith("maker")}), 2, 7},
        {"201 files", makeDcf(dcfText(loads), {signWith("maker")}), 2, 8},
        {"no file", makeDcf("Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nEnd\r\n", {signWith("maker")}), 2, 3},
        {"a file without address", makeDcf(dcfText("Load=/images/image.bin\r\nAuthentication=" + m_digest + "\r\n"), {signWith("maker")}), 2, 3},
        {"a range beyond the file",
         makeDcf("Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nLoad=/images/image.bin\r\nAddress=0\r\nAuthentication=" + m_digest +
                     "\r\nSourceStart=0\r\nSourceEnd=300000\r\nTarget=0\r\nEnd\r\n",
                 {signWith("maker")}),
         2, 3},
        {"a wrong digest", makeDcf(dcfText("", wrongDigest), {signWith("maker")}), 2, 5},
        {"a digest in upper case", makeDcf(dcfText("", upperDigest), {signWith("maker")}), 1, 5},
        {"a missing file", makeDcf(dcfText().replace(dcfText().find("image.bin"), 9, "other.bin"), {signWith("maker")}), 2, 3},
        {"search type 3", good, 3, 13},
    };
    for (const Case& c : cases) {
        serveDcf(0, c.dcf);
        Recorder recorder;
        EXPECT_TRUE(process(recorder, c.searchType).isNull()) << c.name;
        EXPECT_EQ(std::vector<int>{c.error}, recorder.errors) << c.name;
        EXPECT_FALSE(temporaryImageExists()) << c.name;
    }
    // A DCF above 68 KiB is not read.
    serveDcf(0, makeDcf(dcfText("# " + std::string(60 * 1024, 'x') + "\r\n"),
                        {signWith("maker"), "record:2:" + std::string(2 * 10 * 1024, 'a')}));
    EXPECT_TRUE(IFileBody::open(nullptr, kDcfPath, 0, IDCFProcessor::MAX_DCF_SIZE).isNull());
    // Nor is a file one byte above its limit (an image above the slot), while one at it is.
    EXPECT_TRUE(IFileBody::open(nullptr, "/images/image.bin", 0, m_image.size() - 1).isNull());
    EXPECT_FALSE(IFileBody::open(nullptr, "/images/image.bin", 0, m_image.size()).isNull());
}

// With two authorities (the maker's key 1 and a partner's key 2) every tampered DCF is refused
// with its authentication code before a byte is written; the good one is written.
TEST_F(InternetUpdate, TamperedFilesOfTwoAuthoritiesWriteNothing) {
    ASSERT_TRUE(makeKey("partner", 2, 2));
    startServers(1);
    Bytes good;
    std::vector<TamperedDcf> cases = tamperedDcfs(dcfText(), "maker", "partner", "foreign", 60, good);
    ASSERT_EQ(7u, cases.size());
    for (const TamperedDcf& c : cases) {
        serveDcf(0, c.file);
        Recorder recorder;
        EXPECT_TRUE(process(recorder, IDCFProcessor::SEARCH_WRITE).isNull()) << c.name;
        EXPECT_EQ(std::vector<int>{c.code}, recorder.errors) << c.name;
        EXPECT_FALSE(temporaryImageExists()) << c.name;
    }
    serveDcf(0, good);
    Recorder recorder;
    EXPECT_FALSE(process(recorder, IDCFProcessor::SEARCH_WRITE).isNull());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(run("cmp -s '" + rootPath("/root/oad/tmp.bin") + "' '" + serverFolder(0) + "/images/image.bin'"));
}

// The processing of many files or of files fetched again, a suite of its own: each of its tests
// downloads dozens to hundreds of files, which takes long under a sanitizer on a loaded machine.
class InternetUpdateFiles : public InternetUpdate {};

// A file whose digest fails is fetched again: damaged twice and then whole it is taken (and only
// the whole bytes are written); damaged three times it ends the processing with error 5 and
// nothing written. Each case has its own file, served damaged for its first fetches.
TEST_F(InternetUpdateFiles, AFileIsFetchedAgainUntilItsThirdFailure) {
    startServers(1, true);
    struct Case {
        int searchType;
        int damagedFetches;
        bool taken;
    };
    const Case cases[] = {{IDCFProcessor::SEARCH_VERIFY, 2, true}, {IDCFProcessor::SEARCH_WRITE, 2, true},
                          {IDCFProcessor::SEARCH_VERIFY, 3, false}, {IDCFProcessor::SEARCH_WRITE, 3, false}};
    int caseNumber = 0;
    for (const Case& c : cases) {
        std::string label = "search type " + std::to_string(c.searchType) + ", " + std::to_string(c.damagedFetches) + " damaged";
        run("rm -f '" + rootPath("/root/oad/tmp.bin") + "'");
        std::string file = "/images/case" + std::to_string(++caseNumber) + ".bin";
        writeBytes(serverFolder(0) + file, m_image);
        for (int fetch = 1; fetch <= c.damagedFetches; ++fetch) {
            Bytes damaged = m_image;
            damaged[1000 * static_cast<size_t>(fetch)] ^= 0x40;
            writeBytes(serverFolder(0) + file + ".fetch" + std::to_string(fetch), damaged);
        }
        std::string text = dcfText();
        text.replace(text.find("/images/image.bin"), 17, file);
        serveDcf(0, makeDcf(text, {signWith("maker")}));
        Recorder recorder;
        CountedPointerOfBurner burner = process(recorder, c.searchType);
        EXPECT_EQ(c.taken, !burner.isNull()) << label;
        EXPECT_EQ(c.taken ? std::vector<int>{} : std::vector<int>{5}, recorder.errors) << label;
        if (c.searchType == IDCFProcessor::SEARCH_WRITE && c.taken) {
            EXPECT_TRUE(run("cmp -s '" + rootPath("/root/oad/tmp.bin") + "' '" + serverFolder(0) + file + "'")) << label;
        } else {
            EXPECT_FALSE(temporaryImageExists()) << label;
        }
    }
}

// Two hundred files, the most a DCF may name, are all fetched and written, each to its own
// place of the new image (201 give error 8, see RefusedFilesWriteNothing).
TEST_F(InternetUpdateFiles, TwoHundredFilesAreWritten) {
    startServers(1);
    const unsigned kFiles = 200;
    const size_t kPart = 1500;
    Bytes whole;
    std::string text = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\n";
    for (unsigned i = 0; i < kFiles; ++i) {
        Bytes part(kPart);
        for (size_t j = 0; j < kPart; ++j) part[j] = static_cast<unsigned char>((i * 7 + j * 13) % 256);
        std::string name = "/images/part" + std::to_string(i) + ".bin";
        writeBytes(serverFolder(0) + name, part);
        whole.insert(whole.end(), part.begin(), part.end());
        text += "Load=" + name + "\r\nAddress=0\r\nAuthentication=" + sha256Of(serverFolder(0) + name) +
                "\r\nSourceStart=0\r\nSourceEnd=" + std::to_string(kPart - 1) + "\r\nTarget=" + std::to_string(i * kPart) + "\r\n";
    }
    text += "End\r\n";
    writeBytes(rootPath("/whole.bin"), whole);
    serveDcf(0, makeDcf(text, {signWith("maker")}));
    Recorder recorder;
    EXPECT_FALSE(process(recorder, IDCFProcessor::SEARCH_WRITE).isNull());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(run("cmp -s '" + rootPath("/root/oad/tmp.bin") + "' '" + rootPath("/whole.bin") + "'"));
}

// The whole road: the monitor searches two servers through the engine; the first serves a DCF
// of a foreign key (reported as not valid), the second a good one, which is written and reported
// complete, its texts announced.
TEST_F(InternetUpdate, MonitorSearchesTheServersInTurn) {
    startServers(2);
    serveDcf(0, makeDcf(dcfText(), {signWith("foreign")}, "foreign"));
    serveDcf(1, makeDcf(dcfText("Permission=0\r\n"), {signWith("maker")}));
    Sink sink;
    WebUpdateMonitor monitor(sink);
    ASSERT_TRUE(monitor.initialise());
    ASSERT_TRUE(monitor.startWebScan(3, 2));
    EXPECT_TRUE(monitor.isWebScanInProgress());
    ASSERT_TRUE(testsupport::waitFor([&] { return sink.completed(); }, 60000));
    EXPECT_FALSE(monitor.isWebScanInProgress());
    EXPECT_TRUE(monitor.isAnyWebUpdateServerAvailable());
    EXPECT_TRUE(run("cmp -s '" + rootPath("/root/oad/tmp.bin") + "' '" + serverFolder(1) + "/images/image.bin'"));
    std::lock_guard<std::mutex> guard(sink.lock);
    bool notValid = false;
    for (const WebUpdateFinderReport& report : sink.reports) notValid = notValid || report.error == 1;
    EXPECT_TRUE(notValid);
    EXPECT_EQ(100, sink.reports.back().percentageLoaded);
    ASSERT_FALSE(sink.announcements.empty());
    const WebUpdateAnnouncement& announcement = sink.announcements.back();
    EXPECT_EQ(5, announcement.updateType);
    EXPECT_EQ(0x0009E5u, announcement.oui);
    EXPECT_EQ(298u, announcement.version);
    ASSERT_EQ(1u, announcement.texts.size());
    EXPECT_STREQ("eng", announcement.texts[0].getLanguageCode());
}

// Servers that do not answer: each search ends with code 1 and at last no server is available.
TEST_F(InternetUpdate, ServersThatDoNotAnswerLeaveNoneAvailable) {
    for (int n = 1; n <= 3; ++n) {
        m_profile.builder().setText("Oad/WebDownloadDetails", "ServerType" + std::to_string(n), "SERVER_FTP_BASIC_TYPE");
        m_profile.builder().setText("Oad/WebDownloadDetails", "Address" + std::to_string(n), "127.0.0.1:1");
    }
    m_profile.attach();
    Sink sink;
    WebUpdateMonitor monitor(sink);
    ASSERT_TRUE(monitor.initialise());
    ASSERT_TRUE(monitor.startWebScan(WebUpdateMonitor::TRIGGER_MENU, 2));
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            std::lock_guard<std::mutex> guard(sink.lock);
            return !sink.reports.empty() && sink.reports.back().percentageSearched == 100;
        },
        90000));
    EXPECT_FALSE(monitor.isAnyWebUpdateServerAvailable());
    std::lock_guard<std::mutex> guard(sink.lock);
    std::vector<int> searched;
    for (const WebUpdateFinderReport& report : sink.reports) searched.push_back(report.percentageSearched);
    EXPECT_EQ((std::vector<int>{33, 66, 100}), searched);
}

// No server at all: the search starts and reports 100 % searched at once.
TEST_F(InternetUpdate, NoServerReportsTheSearchDone) {
    m_profile.attach();
    Sink sink;
    WebUpdateMonitor monitor(sink);
    ASSERT_TRUE(monitor.initialise());
    ASSERT_TRUE(monitor.startWebScan(WebUpdateMonitor::TRIGGER_MENU, 2));
    std::lock_guard<std::mutex> guard(sink.lock);
    ASSERT_EQ(1u, sink.reports.size());
    EXPECT_EQ(100, sink.reports[0].percentageSearched);
    EXPECT_FALSE(monitor.isAnyWebUpdateServerAvailable());
}

// An automatic search may not ask: a DCF that wants permission is refused (nothing written);
// one that does not is written, which sets the success flag and reports no completion.
TEST_F(InternetUpdate, AutomaticSearchTakesOnlyUpdatesWithoutPermission) {
    startServers(1);
    struct Case {
        const char* extra;
        bool written;
    };
    for (const Case& c : {Case{"Permission=1\r\n", false}, Case{"", true}}) {
        run("rm -f '" + rootPath("/root/oad/tmp.bin") + "'");
        serveDcf(0, makeDcf(dcfText(c.extra), {signWith("maker")}));
        Sink sink;
        WebUpdateMonitor monitor(sink);
        ASSERT_TRUE(monitor.initialise());
        ASSERT_TRUE(monitor.startWebScan(WebUpdateMonitor::TRIGGER_AUTOMATIC, 2));
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                std::lock_guard<std::mutex> guard(sink.lock);
                return !sink.reports.empty() && sink.reports.back().percentageSearched == 100;
            },
            60000))
            << c.extra;
        EXPECT_EQ(c.written, monitor.isWebAutoUpdateSuccess()) << c.extra;
        EXPECT_EQ(c.written, temporaryImageExists()) << c.extra;
        EXPECT_FALSE(sink.completed()) << c.extra;
        monitor.stopWebScan();
    }
}

// A search from the menu ends at the first update that is not valid.
TEST_F(InternetUpdate, MenuSearchEndsAtAnUpdateThatIsNotValid) {
    startServers(2);
    serveDcf(0, makeDcf(dcfText(), {signWith("foreign")}));
    serveDcf(1, makeDcf(dcfText(), {signWith("maker")}));
    Sink sink;
    WebUpdateMonitor monitor(sink);
    ASSERT_TRUE(monitor.initialise());
    ASSERT_TRUE(monitor.startWebScan(WebUpdateMonitor::TRIGGER_MENU, 2));
    ASSERT_TRUE(testsupport::waitFor([&] { return !monitor.isWebScanInProgress(); }, 60000));
    std::lock_guard<std::mutex> guard(sink.lock);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(1, sink.reports.back().error);
    EXPECT_FALSE(temporaryImageExists());
}

// The engine alone: a DCF that cannot be fetched ends the search with error 2; finishing a
// search without an image gives no handle.
TEST_F(InternetUpdate, EngineReportsADcfThatCannotBeFetched) {
    EXPECT_EQ(nullptr, DIRU_TulveFinishWebScan(nullptr));
    startServers(1);
    ASSERT_TRUE(DIRU_TulveCommenceWebScan(0, 2));
    IDownload* engine = IDownload::instance();
    ASSERT_NE(nullptr, engine);
    ASSERT_TRUE(testsupport::waitFor([&] { return engine->downloadError() == 2; }, 60000));
    DIRU_ZephrinDcfInfo info{7, 7};
    EXPECT_EQ(nullptr, DIRU_TulveFinishWebScan(&info));
    EXPECT_EQ(7ul, info.version);
}

}  // namespace internetupdatetest
