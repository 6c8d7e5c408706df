// What the program writes to its standard output while the tap lives (the trace lines), read on
// a thread of its own and also passed on to the standard error; the tests look for lines in it.
#ifndef TESTS_MHEG_ENGINE_STDOUTTAP_H
#define TESTS_MHEG_ENGINE_STDOUTTAP_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class StdoutTap {
public:
    StdoutTap() {
        std::fflush(stdout);
        if (pipe(m_pipe) != 0) return;
        m_saved = dup(1);
        dup2(m_pipe[1], 1);
        close(m_pipe[1]);
        m_reader = std::thread([this] {
            char buffer[4096];
            for (;;) {
                ssize_t n = read(m_pipe[0], buffer, sizeof buffer);
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(m_lock);
                m_text.append(buffer, size_t(n));
            }
        });
    }
    ~StdoutTap() {
        std::fflush(stdout);
        if (m_saved >= 0) {
            dup2(m_saved, 1);
            close(m_saved);
        }
        if (m_reader.joinable()) m_reader.join();
        if (m_pipe[0] >= 0) close(m_pipe[0]);
        std::fputs(m_text.c_str(), stderr);
    }
    // A point in the text after everything written before the call: a line of its own is written
    // and read back first (what other threads wrote earlier is in the pipe before it).
    size_t mark() {
        std::string sentinel = "stdout-tap mark " + std::to_string(++m_marks) + "\n";
        std::fputs(sentinel.c_str(), stdout);
        std::fflush(stdout);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                size_t at = m_text.find(sentinel);
                if (at != std::string::npos) return at + sentinel.size();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string text(size_t from) {
        std::lock_guard<std::mutex> lock(m_lock);
        return from < m_text.size() ? m_text.substr(from) : std::string();
    }
    // The lines from the mark (up to the second mark, if given) holding one of the markers, each
    // from its marker on.
    std::vector<std::string> linesOf(std::initializer_list<const char*> markers, size_t from, size_t to = std::string::npos) {
        std::string all = text(from);
        if (to != std::string::npos) all.resize(to > from ? std::min(all.size(), to - from) : 0);
        std::vector<std::string> out;
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) break;
            std::string line = all.substr(at, end - at);
            for (const char* marker : markers) {
                size_t found = line.find(marker);
                if (found != std::string::npos) {
                    out.push_back(line.substr(found));
                    break;
                }
            }
            at = end + 1;
        }
        return out;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_text;
    unsigned m_marks = 0;
};

#endif
