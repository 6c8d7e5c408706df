// Peers and sinks for the tests of the HTTP client layer: a scratch folder with the python web
// server of tests/porting/system/peers on 127.0.0.1, its request log, and data sinks that record
// what a transfer delivers.
#ifndef TESTS_NETWORK_CURLTESTSUPPORT_H
#define TESTS_NETWORK_CURLTESTSUPPORT_H

#include "network/CurlWrapper.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "utilities/AnyDataSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// Records every writeStart and the bytes taken; takes at most `limit` bytes of one write when a
// limit is set, and answers the pause value for the first write when asked.
class RecordingSink : public AnyDataSink {
public:
    struct Start {
        unsigned number;
        bool final;
    };
    void writeStart(unsigned number, bool final) override {
        std::lock_guard<std::mutex> hold(m_lock);
        starts.push_back({number, final});
    }
    unsigned write(const void* bytes, unsigned n) override {
        std::lock_guard<std::mutex> hold(m_lock);
        if (pauseFirst && !paused) {
            paused = true;
            return 0x10000001u;
        }
        ++writes;
        unsigned taken = limit > 0 && n > limit ? limit : n;
        text.append(static_cast<const char*>(bytes), taken);
        return taken;
    }
    std::string received() {
        std::lock_guard<std::mutex> hold(m_lock);
        return text;
    }

    std::vector<Start> starts;
    std::string text;
    unsigned limit = 0;
    unsigned writes = 0;
    bool pauseFirst = false;
    bool paused = false;

private:
    std::mutex m_lock;
};

// A scratch folder with the web server serving its "www" folder.
class HttpPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Curl::Wrapper::instance().initialise());
        char folder[] = "/tmp/quolt-network-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
        ASSERT_EQ(0, system(("mkdir -p '" + m_folder + "/www'").c_str()));
        writeFile("www/small.txt", "hello, box\n");
        ASSERT_TRUE(m_server.start("http_peer.py", {"--root", m_folder + "/www", "--log", m_folder + "/requests.log"}));
    }

    void TearDown() override {
        m_server.stop();
        EXPECT_EQ(0, system(("rm -rf '" + m_folder + "'").c_str()));
    }

    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream out(m_folder + "/" + name, std::ios::binary);
        out << content;
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_server.port()) + path; }

    // The request log, one JSON line per request.
    std::vector<std::string> requests() const {
        std::ifstream in(m_folder + "/requests.log");
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    std::string m_folder;
    PeerProcess m_server;
};

#endif
