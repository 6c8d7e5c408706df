// MhegPostRecorder: stands in for the MHEG engine, which this receiver does not run yet. It never
// answers as the engine would: every post (boot application with its path and service index,
// terminate, network boot, data service, availability, start and stop) is traced and recorded,
// and nothing starts. A boot application's name is parsed as a content reference and joined with
// its source as the engine's message would carry it; a name that forms no valid reference to a
// file is traced and not recorded.
#ifndef SLX_DSMCC_MHEGPOSTRECORDER_H
#define SLX_DSMCC_MHEGPOSTRECORDER_H

#include "slx/dsmcc/AnyDsmccMhegHost.h"
#include "utilities/ZidadMutex.h"

#include <string>
#include <vector>

class MhegPostRecorder : public AnyDsmccMhegHost {
public:
    struct Post {
        // "boot", "terminate", "networkboot", "dataservice", "available", "tuneok", "start", "stop"
        std::string kind;
        std::string path;       // a boot application's parsed path ("/" and its directories and name)
        int value;
        std::string reference;  // a boot application's reference: source, "//", path, name
    };

    MhegPostRecorder() { m_mutex.initialise(); }

    // Whether the engine would run MHEG: true, so the carousel searches for the boot application.
    bool mhegEnabled() const override { return true; }
    // Recorded; the engine is absent, so nothing starts, but the DSM-CC engine still runs.
    bool start() override;
    bool stop() override;
    void terminateApplication(bool flag1, bool flag2) override;
    void networkBootInfo(int action) override;
    void bootApplicationAvailable(const char* source, const char* path, int serviceIndex) override;
    void notifyMhegAvailable(int value) override;
    void gotDataService(int serviceIndex) override;
    void nonDestructiveTuneOK() override;

    std::vector<Post> posts();
    // The last boot application posted; false when none.
    bool lastBootApplication(std::string& path, int& serviceIndex);

private:
    void record(const char* kind, const std::string& path, int value, const std::string& reference = "");

    ZidadMutex m_mutex;  // guards m_posts
    std::vector<Post> m_posts;
};

#endif
