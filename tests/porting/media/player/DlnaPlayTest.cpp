// A DLNA item of a real media server: minidlna, started on the loopback interface with a
// configuration and folders of the test's own, serves a transport stream; the test reads the
// item's address and protocol information from the server's content directory (a SOAP Browse)
// and plays it with that protocol information. Skipped when minidlna is not installed.
#include "porting/media/zaz_media_player_private.h"
#include "tests/porting/media/player/MediaPlayerTestSupport.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

extern char** environ;

namespace {

using namespace playertest;

std::string minidlnaProgram() {
    for (const char* path : {"/usr/sbin/minidlnad", "/usr/bin/minidlnad", "/usr/local/sbin/minidlnad"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return std::string();
}

// A port of 127.0.0.1 that is free now.
unsigned freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = sockaddr_in();
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(s);
    return port;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The answer of a ContentDirectory Browse of the object's children.
std::string browse(unsigned port, const std::string& object) {
    std::string body =
        "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:Browse "
        "xmlns:u=\"urn:schemas-upnp-org:service:ContentDirectory:1\"><ObjectID>" + object +
        "</ObjectID><BrowseFlag>BrowseDirectChildren</BrowseFlag><Filter>*</Filter><StartingIndex>0</StartingIndex>"
        "<RequestedCount>10</RequestedCount><SortCriteria></SortCriteria></u:Browse></s:Body></s:Envelope>";
    std::string answer;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return answer;
    std::string address = "http://127.0.0.1:" + std::to_string(port) + "/ctl/ContentDir";
    curl_slist* headers = curl_slist_append(nullptr, "SOAPAction: \"urn:schemas-upnp-org:service:ContentDirectory:1#Browse\"");
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=\"utf-8\"");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(curl) != CURLE_OK) answer.clear();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

// The DIDL-Lite of the answer comes escaped once; its attribute values escape "&" again.
std::string unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& entity : entities) {
        for (size_t at = text.find(entity.first); at != std::string::npos; at = text.find(entity.first, at + 1)) {
            text.replace(at, std::strlen(entity.first), entity.second);
        }
    }
    return text;
}

class DlnaPlayTest : public PlayerTest {
protected:
    void SetUp() override {
        m_program = minidlnaProgram();
        if (m_program.empty()) GTEST_SKIP() << "minidlna is not installed";
        PlayerTest::SetUp();
        char folder[] = "/tmp/quolt-dlna-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
        ASSERT_EQ(0, system(("mkdir -p '" + m_folder + "/media' '" + m_folder + "/db' '" + m_folder + "/log' && cp '" +
                             filePath("mpeg2-mp2.ts") + "' '" + m_folder + "/media/'")
                                .c_str()));
        m_port = freePort();
        ASSERT_NE(0u, m_port);
        // Announced on the loopback interface only; the server's own files in the test's folder.
        std::ofstream config(m_folder + "/minidlna.conf");
        config << "port=" << m_port << "\nnetwork_interface=lo\nmedia_dir=V," << m_folder << "/media\ndb_dir=" << m_folder
               << "/db\nlog_dir=" << m_folder << "/log\nfriendly_name=quolt-test\ninotify=no\n";
        config.close();
        std::string conf = m_folder + "/minidlna.conf", pidFile = m_folder + "/minidlna.pid";
        std::vector<char*> argv = {const_cast<char*>(m_program.c_str()), const_cast<char*>("-S"), const_cast<char*>("-f"),
                                   const_cast<char*>(conf.c_str()), const_cast<char*>("-P"), const_cast<char*>(pidFile.c_str()),
                                   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(0, rc);
    }
    void TearDown() override {
        if (m_program.empty()) return;
        PlayerTest::TearDown();
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        EXPECT_EQ(0, system(("rm -rf '" + m_folder + "'").c_str()));
    }

    std::string m_program;
    std::string m_folder;
    unsigned m_port = 0;
    pid_t m_pid = -1;
};

TEST_F(DlnaPlayTest, AnItemOfTheContentDirectoryPlaysWithItsProtocolInformation) {
    // "2$8" lists all video items once the server has scanned its folder (which it does with
    // the rest of the machine: the deadline only ends a server that never answers).
    std::string didl;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            didl = unescape(browse(m_port, "2$8"));
            return didl.find("<res ") != std::string::npos;
        },
        120000));
    size_t res = didl.find("<res ");
    size_t info = didl.find("protocolInfo=\"", res);
    ASSERT_NE(std::string::npos, info);
    info += 14;
    std::string protocol = didl.substr(info, didl.find('"', info) - info);
    size_t start = didl.find('>', res) + 1;
    std::string address = didl.substr(start, didl.find("</res>", start) - start);
    ASSERT_EQ(0u, address.find("http://127.0.0.1:" + std::to_string(m_port) + "/")) << address;
    ASSERT_NE(std::string::npos, protocol.find("DLNA.ORG_OP=")) << protocol;

    ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, protocol.c_str());
    ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    EXPECT_TRUE(m_player->dlnaPlayback);
    uint32_t duration = 0;
    EXPECT_TRUE(ZAZ_MediaPlayerGetDuration(m_player, &duration));
    EXPECT_EQ(3u, duration);
    // The server's operations: byte ranges, no time seek ("DLNA.ORG_OP=01").
    bool timeSeek = true, byteSeek = false;
    EXPECT_EQ(1, ZAZ_MediaPlayerGetSeekMethods(m_player, &timeSeek, &byteSeek));
    EXPECT_EQ(protocol.find("DLNA.ORG_OP=01") != std::string::npos, byteSeek && !timeSeek);
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

}  // namespace
