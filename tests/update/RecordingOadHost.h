// The host of the over-air download engine as the tests see it: the codes of the completed
// searches and the announcements (source, download type, version), read from any thread.
#ifndef TESTS_UPDATE_RECORDINGOADHOST_H
#define TESTS_UPDATE_RECORDINGOADHOST_H

#include "update/AnyOadDownloadHost.h"

#include <mutex>
#include <vector>

namespace updatetest {

class RecordingOadHost : public AnyOadDownloadHost {
public:
    void tsSearchComplete(signed char code) override {
        std::lock_guard<std::mutex> guard(m_lock);
        completions.push_back(code);
    }
    void softwareUpdateDetected(int sourceId, int downloadType, unsigned version, unsigned, const DIRU_SoftwareUpdateMessageText*,
                                unsigned, const DIRU_SoftwareUpdateSchedule*) override {
        std::lock_guard<std::mutex> guard(m_lock);
        detected.push_back({sourceId, downloadType, int(version)});
    }
    void preferredDvbServiceForDownload(const DIRU_DVBService&) override {}
    std::vector<int> taken() {
        std::lock_guard<std::mutex> guard(m_lock);
        return completions;
    }
    std::vector<std::vector<int>> announced() {
        std::lock_guard<std::mutex> guard(m_lock);
        return detected;
    }

private:
    std::mutex m_lock;
    std::vector<int> completions;
    std::vector<std::vector<int>> detected;
};

}  // namespace updatetest

#endif
