#include "update/DownloadWatchdog.h"

DownloadWatchdog::DownloadWatchdog() : m_noSizeCounter(NO_SIZE_POLLS), m_stallCounter(STALL_POLLS), m_lastSize(-1) {}

bool DownloadWatchdog::poll(bool active, int size) {
    if (!active) {
        m_noSizeCounter = NO_SIZE_POLLS;
        m_stallCounter = STALL_POLLS;
        return false;
    }
    if (size == -1) {
        // The stall counter keeps its value while the size is unknown.
        if (--m_noSizeCounter > 0) return false;
        m_noSizeCounter = NO_SIZE_POLLS;
        return true;
    }
    m_noSizeCounter = NO_SIZE_POLLS;
    if (size != m_lastSize) {
        m_lastSize = size;
        m_stallCounter = STALL_POLLS;
        return false;
    }
    if (--m_stallCounter > 0) return false;
    m_stallCounter = STALL_POLLS;
    return true;
}
