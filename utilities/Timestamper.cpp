#include "utilities/Timestamper.h"

#include "utilities/DateTimeFormat.h"
#include "utilities/os/zidad_debug.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace {
const int INITIAL_CAPACITY = 40;
}

// 24-hour clock: the 12-hour form without an AM/PM marker made afternoon stamps ambiguous.
const char* const Timestamper::STAMP_PATTERN = "%Y-%X-%D %H:%M:%SZ ";

Timestamper::Timestamper()
    : m_stampLength(0), m_stamp(nullptr), m_capacity(INITIAL_CAPACITY), m_buffer(nullptr) {
    m_buffer = new (std::nothrow) char[INITIAL_CAPACITY];
    if (m_buffer == nullptr) m_capacity = 0;
}

Timestamper::~Timestamper() {
    delete[] m_buffer;
    delete[] m_stamp;
}

const char* Timestamper::getUTC() { return getUTC(DateTime(static_cast<unsigned>(time(nullptr)))); }

const char* Timestamper::getUTC(const DateTime& now) {
    delete[] m_stamp;
    m_stamp = formatDateTime(now, STAMP_PATTERN);
    m_stampLength = m_stamp != nullptr ? static_cast<int>(strlen(m_stamp)) : 0;
    return m_stamp != nullptr ? m_stamp : "";
}

void Timestamper::log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    valog(format, args);
    va_end(args);
}

// Formats the stamp and the message into the buffer and writes it; grows the buffer and starts
// again (with a fresh stamp) when the message does not fit.
void Timestamper::valog(const char* format, va_list args) {
    for (;;) {
        const char* stamp = getUTC();
        int needed = -1;
        if (m_buffer != nullptr && m_stampLength < m_capacity) {
            memcpy(m_buffer, stamp, static_cast<size_t>(m_stampLength));
            int space = m_capacity - m_stampLength;
            va_list copy;
            va_copy(copy, args);
            needed = vsnprintf(m_buffer + m_stampLength, static_cast<size_t>(space), format, copy);
            va_end(copy);
            if (needed >= 0 && needed < space) {
                ZIDAD_DebugOut(m_buffer, 0);
                return;
            }
        }
        if (!reallocate(needed)) return;
    }
}

bool Timestamper::reallocate(int needed) {
    long long capacity = needed < 0 ? 2LL * m_capacity : static_cast<long long>(needed) + 1;
    capacity += m_stampLength;
    if (capacity < INITIAL_CAPACITY) capacity = INITIAL_CAPACITY;
    char* buffer = capacity <= INT_MAX ? new (std::nothrow) char[static_cast<size_t>(capacity)] : nullptr;
    if (buffer == nullptr) {
        ZIDAD_DebugOut("ERROR Can't log: insufficient memory\n", 0);
        return false;
    }
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = static_cast<int>(capacity);
    return true;
}
