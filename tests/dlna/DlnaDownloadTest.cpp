// The download of pictures into memory: only http and https, status 200 only, at most 32 MiB,
// nothing handed over otherwise. Served by python's http.server on loopback.
#include "dlna/AccessDlnaStack.h"
#include "network/CurlWrapper.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DlnaDownload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Curl::Wrapper::instance().initialised() || Curl::Wrapper::instance().initialise());
        std::ofstream(root.path() + "/small.jpg") << "JFIF-bytes";
        std::ofstream(root.path() + "/empty.jpg");
        std::ofstream(root.path() + "/big.jpg");
        int pipeFds[2];
        ASSERT_EQ(0, pipe(pipeFds));
        server = fork();
        if (server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(pipeFds[1], 1);
            close(pipeFds[0]);
            execl("/usr/bin/python3", "python3", "-u", "-c",
                  "import http.server, socketserver, sys, os\n"
                  "os.chdir(sys.argv[1])\n"
                  "class Quiet(http.server.SimpleHTTPRequestHandler):\n"
                  "    def log_message(self, *a): pass\n"
                  "s = socketserver.TCPServer(('127.0.0.1', 0), Quiet)\n"
                  "print(s.server_address[1], flush=True)\n"
                  "s.timeout = 120\n"
                  "s.serve_forever()\n",
                  root.path().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char line[32] = {};
        FILE* in = fdopen(pipeFds[0], "r");
        ASSERT_NE(nullptr, fgets(line, sizeof line, in));
        fclose(in);
        base = "http://127.0.0.1:" + std::string(line, std::strlen(line) - 1) + "/";
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
    int createBig() {
        // One byte over the limit.
        return truncate((root.path() + "/big.jpg").c_str(), AccessDlnaStack::MAX_DOWNLOAD_BYTES + 1);
    }

    TempRoot root;
    pid_t server = -1;
    std::string base;
};

TEST_F(DlnaDownload, OnlyAWholeAnswer200OfAWebAddressWithinTheLimitIsHandedOver) {
    ASSERT_EQ(0, createBig());
    struct Case {
        std::string uri;
        bool ok;
        std::string bytes;
    } cases[] = {
        {base + "small.jpg", true, "JFIF-bytes"},
        {base + "empty.jpg", true, ""},
        {base + "missing.jpg", false, ""},
        {base + "big.jpg", false, ""},
        {"file://" + root.path() + "/small.jpg", false, ""},
        {"ftp://127.0.0.1/small.jpg", false, ""},
    };
    for (const Case& c : cases) {
        char* data = nullptr;
        unsigned length = 0;
        bool ok = AccessDlnaStack::downloadToMemory(c.uri.c_str(), &data, &length);
        EXPECT_EQ(c.ok, ok) << c.uri;
        EXPECT_EQ(c.bytes, std::string(data != nullptr ? data : "", length)) << c.uri;
        if (!c.ok) EXPECT_EQ(nullptr, data) << c.uri;
        delete[] data;
    }
}

}  // namespace
