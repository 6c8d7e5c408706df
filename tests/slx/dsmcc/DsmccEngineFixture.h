// A running DSM-CC engine over the recording host and the MHEG stand-in, with the services of the
// capture (index 7: service 4352, index 8: service 1 of the same multiplex) and the ways tests
// drive it: PMTs through the host's call-back, sections through granted filters, and a wait until
// everything queued has been handled.
#ifndef TESTS_SLX_DSMCC_DSMCCENGINEFIXTURE_H
#define TESTS_SLX_DSMCC_DSMCCENGINEFIXTURE_H

#include "FakeDiruHost.h"

#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace dsmccfake {

class DsmccEngineFixture : public ::testing::Test {
protected:
    static constexpr unsigned kWaitMs = 60000;

    void SetUp() override {
        host.services[7] = DIRU_DVBService{0x3005, 0x233A, 0x1004, 4352};
        host.services[8] = DIRU_DVBService{0x3005, 0x233A, 0x1004, 1};
        ASSERT_TRUE(engine.initialise());
    }
    void TearDown() override { engine.terminate(); }

    void deliverPmt(const std::vector<unsigned char>& pmt, int source = 0) {
        auto cb = host.pmtCallbacks.at(source);
        cb.first((pmt[3] << 8) | pmt[4], pmt.data(), unsigned(pmt.size()), 1, cb.second);
    }
    std::set<unsigned> filteredPids() {
        std::set<unsigned> pids;
        for (auto& f : host.filters()) pids.insert(f.description.pid);
        return pids;
    }
    // Every section as the looping broadcast brings it, waiting while the buffers are all lent.
    void feed(const std::vector<testsupport::TsSection>& sections, int loops) {
        for (int loop = 0; loop < loops; ++loop) {
            for (const auto& s : sections) {
                ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(s.pid, s.bytes) > 0 || !filteredPids().count(s.pid); }, kWaitMs));
            }
        }
    }
    // Everything queued before the call has been handled once a housekeeping run starts after it.
    void quiesce() {
        ASSERT_TRUE(testsupport::waitFor([&] { return engine.sectionBuffers().buffersInUse() == 0; }, kWaitMs));
        unsigned runs = engine.housekeepingRuns();
        ASSERT_TRUE(testsupport::waitFor([&] { return engine.housekeepingRuns() > runs; }, kWaitMs));
    }

    FakeDiruHost host;
    MhegPostRecorder mheg;
    QuoltDsmcc engine{host, mheg, true};
};

}  // namespace dsmccfake

#endif
