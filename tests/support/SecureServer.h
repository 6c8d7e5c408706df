// SecureServer: openssl s_server on 127.0.0.1, for the browser's TLS tests. The kernel picks its
// port (it listens on port 0 and says which it got), so tests running side by side never meet on
// one. Its output goes to `log` + ".out" and its error output, where it names the client
// certificate it was shown ("depth=0 CN = ..."), to `log` + ".err"; with a folder, it runs there
// (its "-WWW" serves the files of its working folder). The port is 0 when it did not start; the
// server is stopped with the object.
#ifndef TESTS_SUPPORT_SECURESERVER_H
#define TESTS_SUPPORT_SECURESERVER_H

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class SecureServer {
public:
    SecureServer(const std::string& log, const std::vector<std::string>& arguments, const std::string& folder = std::string())
        : m_log(log) {
        std::vector<std::string> words = {"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:0"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        m_pid = startChildProcess(words, m_log + ".out", m_log + ".err", folder);
        const std::string accepting = "ACCEPT 127.0.0.1:";
        for (int i = 0; i < 600 && m_pid != 0 && m_port == 0; ++i) {
            std::string text = output();
            size_t at = text.find(accepting);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                m_port = std::atoi(text.c_str() + at + accepting.size());
            if (m_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~SecureServer() { stopChildProcess(m_pid); }
    SecureServer(const SecureServer&) = delete;
    SecureServer& operator=(const SecureServer&) = delete;
    bool up() const { return m_port != 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path = "/", const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(m_port) + path;
    }
    std::string output() const { return read(m_log + ".out"); }
    std::string errors() const { return read(m_log + ".err"); }
    // Whether its error output says `text` within the seconds (it may write after the client has
    // seen the handshake end).
    bool says(const std::string& text, int seconds) const {
        for (int i = 0; i < seconds * 10; ++i) {
            if (errors().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return errors().find(text) != std::string::npos;
    }

private:
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string m_log;
    pid_t m_pid = 0;
    int m_port = 0;
};

}  // namespace testsupport

#endif
