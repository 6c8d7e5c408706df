// A service status publisher for the tests: records every status it is given, thread-safely.
#ifndef TESTS_SLX_SELECTION_RECORDINGSTATUSPUBLISHER_H
#define TESTS_SLX_SELECTION_RECORDINGSTATUSPUBLISHER_H

#include "slx/selection/AnyServiceStatusNotifier.h"

#include <mutex>
#include <vector>

// Keeps each status in arrival order behind one mutex, so one thread can publish while another
// reads. Both readers return copies, which stay valid after the lock is released and later
// statuses arrive.
class RecordingStatusPublisher : public AnyServiceStatusNotifier {
public:
    struct Status {
        int handle;
        int actual;
        int tuner;
        DecoderSet decoders;
        IVRAServiceStatus status;
    };
    void serviceStatus(int handle, int actual, int tuner, DecoderSet decoders, IVRAServiceStatus status) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.push_back(Status{handle, actual, tuner, decoders, status});
    }
    std::vector<IVRAServiceStatus> statuses() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<IVRAServiceStatus> out;
        for (const Status& s : m_statuses) out.push_back(s.status);
        return out;
    }
    Status last() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The caller must know that at least one status was recorded: back() on an empty vector is
        // undefined behaviour.
        return m_statuses.back();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Status> m_statuses;
};

#endif
