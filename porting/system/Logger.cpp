#include "porting/system/Logger.h"

#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <new>

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

void Logger::log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    instance().valog(format, arguments);
    va_end(arguments);
}

void Logger::valog(const char* format, va_list arguments) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (;;) {
        va_list copy;
        va_copy(copy, arguments);
        int length = vsnprintf(m_buffer.data(), m_buffer.size(), format, copy);
        va_end(copy);
        if (length >= 0 && static_cast<size_t>(length) < m_buffer.size()) break;
        size_t wanted = length >= 0 ? static_cast<size_t>(length) + 1 : m_buffer.size() * 2;
        try {
            m_buffer.resize(wanted);
        } catch (const std::bad_alloc&) {
            ZIDAD_DebugOut("ERROR Can't log: insufficient memory\n", 0);
            return;
        }
    }
    ZIDAD_DebugOut(m_buffer.data(), 0);
}
