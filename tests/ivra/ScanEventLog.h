// Records what the control task publishes about scans and lists, as one log of lines in order:
// "started 21", "finished 21: 3", "aborted", "scan finished", "failed", "services changed",
// "channels changed", "tuning 0: 2"; thread-safe.
#ifndef TESTS_IVRA_SCANEVENTLOG_H
#define TESTS_IVRA_SCANEVENTLOG_H

#include "ivra/publishers/AnyChannelListChangeListener.h"
#include "ivra/publishers/AnyServiceListChangeListener.h"
#include "ivra/publishers/AnyTuningUpdateListener.h"
#include "slx/servicelist/AnyScanListener.h"
#include "slx/servicelist/ChannelServices.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ScanEventLog : public AnyScanListener,
                     public AnyServiceListChangeListener,
                     public AnyChannelListChangeListener,
                     public AnyTuningUpdateListener {
public:
    void scanChannelStarted(const RFChannelDetails& details) override { add("started " + std::to_string(details.channelNumber())); }
    void scanChannelFinished(const ChannelServices& services, bool) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back("finished " + std::to_string(services.channel()) + ": " + std::to_string(services.numberOfServices()));
        for (int i = 0; i < services.numberOfServices(); ++i) m_handles.push_back(services.handle(i));
    }
    void scanAborted() override {
        if (onAborted) onAborted();
        add("aborted");
    }
    void scanFinished() override {
        if (onFinished) onFinished();
        add("scan finished");
    }
    void scanFailed() override { add("failed"); }
    void serviceListChanged() override { add("services changed"); }
    void channelListChanged() override { add("channels changed"); }
    void tuningUpdated(int tuner, const ChannelServices& services) override {
        add("tuning " + std::to_string(tuner) + ": " + std::to_string(services.numberOfServices()));
    }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    std::vector<int> handles() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handles;
    }
    bool has(const std::string& line) const {
        std::vector<std::string> all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    int count(const std::string& line) const {
        std::vector<std::string> all = lines();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
        m_handles.clear();
    }
    // Run on the publishing thread before "aborted" and "scan finished" are logged.
    std::function<void()> onAborted;
    std::function<void()> onFinished;

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::vector<int> m_handles;
};

#endif
