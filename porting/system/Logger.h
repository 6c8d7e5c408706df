// The factory test menu's log: one process-wide formatter with a growable buffer (10 bytes at
// first) that writes each text to the debug output.
#ifndef PORTING_SYSTEM_LOGGER_H
#define PORTING_SYSTEM_LOGGER_H

#include <cstdarg>
#include <mutex>
#include <vector>

class Logger {
public:
    static Logger& instance();
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void valog(const char* format, va_list arguments);

private:
    Logger() : m_buffer(10) {}
    std::mutex m_lock;
    std::vector<char> m_buffer;
};

#endif
