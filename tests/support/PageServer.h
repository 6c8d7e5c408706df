// PageServer: python3 -m http.server on a free port of 127.0.0.1 over a folder, for the browser's
// tests and benchmarks; its output goes to "http-server.log" beside the folder. The port is 0
// when it did not start; the server is stopped with the object. A script given instead of the
// module takes the module's arguments and prints its first line.
#ifndef TESTS_SUPPORT_PAGESERVER_H
#define TESTS_SUPPORT_PAGESERVER_H

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PageServer {
public:
    explicit PageServer(const std::string& folder, const std::string& script = std::string()) : m_log(folder + "/../http-server.log") {
        std::vector<std::string> command = {"/usr/bin/python3", "-u", "-m", "http.server"};
        if (!script.empty()) command = {"/usr/bin/python3", "-u", script};
        for (const char* argument : {"0", "--bind", "127.0.0.1", "--directory"}) command.push_back(argument);
        command.push_back(folder);
        // The child truncates the log only once it runs: an earlier server's log on the same path
        // would give its port meanwhile.
        std::remove(m_log.c_str());
        m_pid = startChildProcess(command, m_log, m_log + ".err");
        for (int i = 0; i < 600 && m_pid != 0 && m_port == 0; ++i) {
            std::ifstream in(m_log);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            size_t at = text.find(" port ");
            if (at != std::string::npos) m_port = std::atoi(text.c_str() + at + 6);
            if (m_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~PageServer() { stopChildProcess(m_pid); }
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;
    int port() const { return m_port; }

private:
    std::string m_log;
    pid_t m_pid = 0;
    int m_port = 0;
};

}  // namespace testsupport

#endif
