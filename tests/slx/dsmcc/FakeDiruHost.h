// A host for the DSM-CC engine's tests: records the filters it grants and cancels and the PMT
// call-backs registered, and can deliver sections through a granted filter as the host's section
// threads do (request a buffer, copy, hand over or give back).
#ifndef TESTS_SLX_DSMCC_FAKEDIRUHOST_H
#define TESTS_SLX_DSMCC_FAKEDIRUHOST_H

#include "slx/dsmcc/AnyDiruHost.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dsmccfake {

// Grants each filter as a heap object whose address is the handle, and keeps that address in a set
// until the filter is cancelled or the host is destroyed. One mutex guards the set and the grant
// and cancel counters, since filters may come and go on other threads than the test's. Delivery
// works on copies taken under that mutex and calls the filter's call-backs after releasing it. The
// remaining answers come from public fields that a test sets or reads directly, without the lock.
class FakeDiruHost : public AnyDiruHost {
public:
    struct Filter {
        DIRU_FilterDescription description;
        int source;
    };

    void* requestFilter(int sourceIndex, const DIRU_FilterDescription& description) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the refusal check, so a refused request counts too.
        ++requests;
        if (refusedPids.count(description.pid)) return nullptr;
        Filter* filter = new Filter{description, sourceIndex};
        m_filters.insert(filter);
        return filter;
    }
    int cancelFilter(void* filter) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The handle is looked up by address before anything reads it, so null, an unknown handle
        // or a second cancel returns 0 and leaves the count alone.
        if (!filter || !m_filters.erase(static_cast<Filter*>(filter))) return 0;
        delete static_cast<Filter*>(filter);
        ++cancels;
        return 1;
    }
    bool registerForAllPMTs(int sourceIndex, DIRU_PmtCallback callback, void* userData) override {
        pmtCallbacks[sourceIndex] = {callback, userData};
        return true;
    }
    bool deregisterForAllPMTs(int sourceIndex, DIRU_PmtCallback) override {
        return pmtCallbacks.erase(sourceIndex) > 0;
    }
    void getPMTforService(int sourceIndex, int serviceId) override { pmtRequests.push_back({sourceIndex, serviceId}); }
    unsigned dsmccSectionQueueEntries() override { return bufferCount; }
    unsigned dsmccMaximumCacheSize() override { return 0x800000; }
    int dsmccTargetSpecificModules() override { return targetSpecific; }
    // The parameter hides the field, hence this->. Shorter values are padded with zeros and longer
    // ones cut to three characters: "engl" gives "eng".
    void getLanguagePreference(char language[4]) override { std::strncpy(language, this->language.c_str(), 4); language[3] = 0; }
    bool softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription& d) override {
        return acceptedOuis.count(d.oui) > 0;
    }

    bool siGetDVBService(int serviceIndex, DIRU_DVBService& service) override {
        auto it = services.find(serviceIndex);
        if (it == services.end()) return false;
        service = it->second;
        return true;
    }
    bool siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) override {
        if (!service || !index) return false;
        for (const auto& s : services) {
            // Only the service id is compared; if two entries share it, the lowest index wins.
            if (s.second.serviceId == service->serviceId) {
                *index = s.first;
                return true;
            }
        }
        *index = -1;
        return false;
    }

    // The granted filters, as copies.
    std::vector<Filter> filters() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Filter> out;
        for (Filter* f : m_filters) out.push_back(*f);
        return out;
    }
    // Delivers a section through every granted filter on the PID as a section thread does.
    unsigned deliver(unsigned pid, const std::vector<unsigned char>& section) {
        // The mutex is not recursive: holding it during the call-backs would deadlock one that
        // requests or cancels a filter.
        std::vector<Filter> granted = filters();
        unsigned delivered = 0;
        for (const Filter& f : granted) {
            if (f.description.pid != pid) continue;
            unsigned char* buffer = f.description.requestBuffer(f.description.userData, unsigned(section.size()));
            // A filter that gives no buffer is skipped and not counted, so 0 means that nobody
            // took the section and a test can retry.
            if (!buffer) continue;
            std::memcpy(buffer, section.data(), section.size());
            f.description.sectionReady(nullptr, f.description.userData, pid, buffer);
            ++delivered;
        }
        return delivered;
    }
    ~FakeDiruHost() override {
        // Frees the filters never cancelled. No lock is taken, so other threads must have finished
        // with the host.
        for (Filter* f : m_filters) delete f;
    }

    unsigned bufferCount = 96;
    int targetSpecific = 0;
    std::string language = "eng";
    std::set<unsigned> acceptedOuis;
    std::set<unsigned> refusedPids;
    unsigned requests = 0;
    unsigned cancels = 0;
    std::map<int, std::pair<DIRU_PmtCallback, void*>> pmtCallbacks;
    std::vector<std::pair<int, int>> pmtRequests;
    std::map<int, DIRU_DVBService> services;

private:
    std::mutex m_mutex;
    std::set<Filter*> m_filters;
};

}  // namespace dsmccfake

#endif
