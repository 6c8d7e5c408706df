// A double of the broadcast for the AIT hub: it records PMT registrations and filter requests
// and hands sections over as a section filter does.
#ifndef TESTS_AIT_HUB_FAKEAITBROADCAST_H
#define TESTS_AIT_HUB_FAKEAITBROADCAST_H

#include "ait_hub/AnyAitBroadcast.h"
#include "ait_hub/SectionManager.h"
#include "tests/ait_hub/AitTestSections.h"


#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace aittest {

// A PMT of one service with one AIT stream (type 5) on aitPid, or none when aitPid is 8192.
inline Bytes pmtWithAit(unsigned serviceId, unsigned aitPid) {
    Bytes s = {0x02, 0, 0, uint8_t(serviceId >> 8), uint8_t(serviceId), 0xC3, 0, 0, 0xE1, 0xF5, 0xF0, 0x00};
    s = s + Bytes{0x02, 0xE1, 0xF5, 0xF0, 0x00};
    if (aitPid != 8192) s = s + Bytes{0x05, uint8_t(0xE0 | (aitPid >> 8)), uint8_t(aitPid), 0xF0, 0x00};
    s = s + Bytes{0, 0, 0, 0};
    unsigned length = unsigned(s.size()) - 3;
    s[1] = uint8_t(0xB0 | (length >> 8));
    s[2] = uint8_t(length);
    return s;
}

// Channel n is service 4351 + n (channel 0 has none).
class FakeBroadcast : public AnyAitBroadcast {
public:
    bool registerStatusListeners(void* h) override {
        std::lock_guard<std::mutex> lock(mutex);
        hub = h;
        return true;
    }
    void deregisterStatusListeners(void*) override {
        std::lock_guard<std::mutex> lock(mutex);
        hub = nullptr;
    }
    int serviceIdOf(int channelId) override { return channelId == 0 ? -1 : 4351 + channelId; }
    // As the PMT client: a call-back registered on a tuner already is refused.
    bool registerForAllPmts(int tuner, void*) override {
        std::lock_guard<std::mutex> lock(mutex);
        return pmtTuners.insert(tuner).second;
    }
    void deregisterForAllPmts(int tuner) override {
        std::lock_guard<std::mutex> lock(mutex);
        pmtTuners.erase(tuner);
    }
    void* requestFilter(int, unsigned int pid, int tableId, int, SectionManager& m) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (tableId != 0x74) return nullptr;
        requests.push_back(pid);
        manager = &m;
        filterPid = pid;
        return reinterpret_cast<void*>(uintptr_t(requests.size()));
    }
    void cancelFilter(void*) override {
        std::lock_guard<std::mutex> lock(mutex);
        filterPid = 8192;
    }

    // A section as the filter hands it over: false when no buffer is lent.
    bool deliver(unsigned pid, const Bytes& section) {
        SectionManager* m;
        {
            std::lock_guard<std::mutex> lock(mutex);
            m = manager;
        }
        unsigned char* buffer = HBB_DVB_requestBufferCallback(m, int(section.size()));
        if (!buffer) return false;
        std::memcpy(buffer, section.data(), section.size());
        HBB_DVB_sectionReadyCallback(nullptr, m, pid, buffer);
        return true;
    }
    bool registered() {
        std::lock_guard<std::mutex> lock(mutex);
        return !pmtTuners.empty();
    }
    unsigned openPid() {
        std::lock_guard<std::mutex> lock(mutex);
        return filterPid;
    }
    size_t requestCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests.size();
    }

    std::mutex mutex;
    void* hub = nullptr;
    std::set<int> pmtTuners;  // those PMTs are registered on
    std::vector<unsigned> requests;
    SectionManager* manager = nullptr;
    unsigned filterPid = 8192;
};

}  // namespace aittest

#endif
