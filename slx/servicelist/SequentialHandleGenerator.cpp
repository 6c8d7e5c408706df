#include "slx/servicelist/SequentialHandleGenerator.h"

#include "slx/servicelist/AnyHandleUsageTracker.h"

SequentialHandleGenerator::SequentialHandleGenerator(int first, int last) : m_first(first), m_last(last), m_lastIssued(last) {}

int SequentialHandleGenerator::generateHandle(const AnyHandleUsageTracker& tracker) {
    long long count = static_cast<long long>(m_last) - m_first + 1;
    int handle = following(m_lastIssued);
    for (long long i = 0; i < count; ++i) {
        if (!tracker.isHandleInUse(handle)) {
            m_lastIssued = handle;
            return handle;
        }
        handle = following(handle);
    }
    return -1;
}
