// A stand-in of the middleware as the MHEG host functions find it (AnyDiruSetTop): a control task
// that records the selections, posts and browser requests it is asked for and answers as the test
// sets, a root object with the test's filter bank on tuner 0, and the test's IP settings and
// media player.
#ifndef TESTS_IVRA_DIRU_RECORDINGDIRUSETTOP_H
#define TESTS_IVRA_DIRU_RECORDINGDIRUSETTOP_H

#include "ivra/IPParams.h"
#include "ivra/diru/AnyDiruSetTop.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "tests/support/NullSetTop.h"
#include "utilities/AnyMessage.h"

#include <memory>
#include <string>
#include <vector>

namespace diruhostfake {

struct Selection {
    int handle;
    DIRU_ServiceSelectionParameters words;
};

// The middleware as the host functions find it: a control task that records what it is asked.
class RecordingDiruSetTop : public AnyDiruSetTop {
public:
    AnySetTop& setTop() override { return m_root; }
    bool hasControlTask() override { return controlTask; }
    int currentService() override { return current; }
    bool isMhegEnabled() override { return mhegEnabled; }
    bool selectService(const ServiceSelectionParameters& parameters) override {
        selections.push_back(Selection{parameters.serviceHandle(), parameters.mhegParameters()});
        return acceptsSelection;
    }
    int selectedTuner() override { return tuner; }
    bool postMessage(AnyMessage* message) override {
        if (!acceptsPosts) return false;
        posted.emplace_back(message);
        return true;
    }
    AnyServiceSupervisor* serviceSupervisor(int t) override { return t == 0 ? supervisor : nullptr; }
    int webBrowserLaunch(const char* url) override {
        launched.push_back(url != nullptr ? url : "");
        return browserAnswer;
    }
    int webBrowserSupport(const char* url) override {
        asked.push_back(url != nullptr ? url : "");
        return browserAnswer;
    }
    IPParams ipSettings(unsigned device) override { return device == 1 ? IPParams() : wired; }

    bool controlTask = true;
    bool mhegEnabled = true;
    bool acceptsSelection = true;
    bool acceptsPosts = true;
    int current = 0;
    int tuner = 0;
    int browserAnswer = 0;
    AnyServiceSupervisor* supervisor = nullptr;
    IPParams wired;
    std::vector<Selection> selections;
    std::vector<std::unique_ptr<AnyMessage>> posted;
    std::vector<std::string> launched, asked;

    // The root's filter bank of tuner 0.
    AnyFilterBank* bank = nullptr;

private:
    struct Root : NullSetTop {
        explicit Root(RecordingDiruSetTop& owner) : owner(owner) {}
        AnyFilterBank* filterBank(unsigned tuner) override { return tuner == 0 ? owner.bank : nullptr; }
        RecordingDiruSetTop& owner;
    } m_root{*this};
};

// Installs a stand-in for the length of a test.
struct InstalledSetTop {
    explicit InstalledSetTop(AnyDiruSetTop& setTop) { DIRU_InstallSetTop(&setTop); }
    ~InstalledSetTop() { DIRU_InstallSetTop(nullptr); }
};

}  // namespace diruhostfake

#endif
