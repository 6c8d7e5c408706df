// Resource clients, a counting resource manager and the main service for the arbitration tests: clients of any
// level that count suspend() and resume(), and a manager of up to two devices that records every
// device operation it is asked for.
#ifndef TESTS_SLX_AV_RESOURCETESTCLIENTS_H
#define TESTS_SLX_AV_RESOURCETESTCLIENTS_H

#include "slx/av/AnyMainServicePresentation.h"
#include "slx/av/AnyProxy.h"
#include "slx/av/AnyResourceAndKeypressClient.h"
#include "slx/av/BaseResourceManager.h"
#include "slx/av/ResourceArbitrator.h"

#include <functional>
#include <string>
#include <vector>

namespace resourcetest {

class Client : public AnyResourceAndKeypressClient {
public:
    Client(unsigned level, const char* name) : m_level(level), m_name(name) {}
    unsigned priority() const override { return m_level; }
    void suspend() override {
        ++suspends;
        if (onSuspend) onSuspend();
    }
    void resume() override {
        ++resumes;
        if (onResume) onResume();
    }
    const char* name() const override { return m_name; }
    bool handleKeypress(ZAZ_keypressId& key) override {
        offered.push_back(key);
        return consumes(key);
    }

    int suspends = 0;
    int resumes = 0;
    std::function<void()> onSuspend;
    std::function<void()> onResume;
    std::vector<int> offered;
    std::function<bool(int)> consumes = [](int) { return false; };

private:
    unsigned m_level;
    const char* m_name;
};

class Proxy : public AnyProxy {
public:
    bool hasDevice() const override { return device >= 0; }
    void update() override {}
    int device = -1;
};

// A manager whose proxies are Proxy; its log names each device operation.
class CountingManager : public BaseResourceManager {
public:
    CountingManager(ResourceArbitrator& arbitrator, unsigned capacity) : BaseResourceManager(arbitrator) {
        initialise(capacity);
    }
    std::vector<std::string> log;

protected:
    void setProxyDevice(AnyProxy* proxy, unsigned index) override {
        static_cast<Proxy*>(proxy)->device = int(index);
        log.push_back("set" + std::to_string(index));
    }
    void clearProxyDevice(AnyProxy* proxy) override {
        static_cast<Proxy*>(proxy)->device = -1;
        log.push_back("clear");
    }
    void resetDevice(unsigned index) override { log.push_back("reset" + std::to_string(index)); }
    bool sendDeviceToFront(unsigned index) override {
        log.push_back("front" + std::to_string(index));
        return true;
    }
};

// The main service as the resource managers see it: service id 0x1041 on the main decoder set;
// the component selections asked for are recorded.
class Presentation : public AnyMainServicePresentation {
public:
    bool active = true;
    bool current = true;
    bool selects = true;
    bool hideDeselected = true;
    std::vector<std::string> selections;

    bool activeDecoderSet(DecoderSet& set) const override { return set = DECODER_SET_MAIN, active; }
    bool currentServiceId(unsigned& id) const override { return id = 0x1041, current; }
    bool selectAudioComponent(unsigned id, int tag) override { return note("audio", id, tag); }
    bool selectVideoComponent(unsigned id, int tag) override { return note("video", id, tag); }
    bool hideVideoForDeselectedService() const override { return hideDeselected; }

private:
    bool note(const char* what, unsigned id, int tag) {
        selections.push_back(std::string(what) + std::to_string(id) + "/" + std::to_string(tag));
        return selects;
    }
};

}  // namespace resourcetest

#endif
