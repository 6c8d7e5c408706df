// TunerBenchRoot: the root folder of a benchmark on the simulated broadcast (made under /tmp, named
// in QUOLT_ROOT while the object lives, removed with everything in it afterwards), with the folder
// "/broadcast" for the headend and its streams, and a hardware profile naming the tuner kit
// attached to the profile manager meanwhile. A benchmark's receiver declares it as its first
// member, so that the folder and the profile are there before the tuners start and stay until
// the last of them is gone.
#ifndef BENCH_TUNERBENCHROOT_H
#define BENCH_TUNERBENCHROOT_H

#include "bench/TunerProfile.h"
#include "tests/support/TempRoot.h"

#include <cstdlib>
#include <string>

class TunerBenchRoot : public TempRoot {
public:
    explicit TunerBenchRoot(const char* tunerName) {
        if (path().empty()) abort();
        makeFolder("/broadcast");
        m_profile = attachTunerProfile(tunerName);
    }
    ~TunerBenchRoot() {
        ProfileManager::getInstance().detachProfile(m_profile);
        delete m_profile;
    }

    // The folder of the headend file and the streams it names.
    std::string broadcast() const { return at("/broadcast"); }

private:
    ROMProfile* m_profile;
};

#endif
