// Helpers of the channel scanning tests: stand-ins for the SDT, PMT and NIT hubs that the test
// drives (which tables the hub holds, which PMTs have settled), an observer that records the
// finder's reports, the finder over them with a real service list as primary observer, and
// tables built from sections (libdvbpsi where it has a generator, SectionBuilder for the rest).
#ifndef TESTS_SLX_SCAN_SCANTESTSUPPORT_H
#define TESTS_SLX_SCAN_SCANTESTSUPPORT_H

#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyPMTCache.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/scan/AnyNITVersionKeeper.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/NIT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/SDT.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionBuilder.h"
#include "tests/slx/scan/NitInjection.h"
#include "tests/slx/scan/ScanSections.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace scantest {

using hubtest::waitFor;
using testsection::operator+;
// The same typedef as in ScanSections.h. Repeating it in one namespace is allowed as long as both
// name the same type.
typedef std::vector<unsigned char> Bytes;

// The network and transport stream the scan tests' tables describe.
inline constexpr unsigned NETWORK = 0x3001, ONID = 0x233A, TSID = 0x1001;

// Serves the tables a test puts in with store() and notes who registers, but never calls a client.
// The mutex is there because the finder's thread and the test's thread both use the hub.
class FakeSDTHub : public AnySDTCache {
public:
    void registerForUpdates(SDTClient& c) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clients.insert(&c);
        // Counts calls, not clients: registering the same client again raises it although the set
        // stays the same size. FinderFixture::lock() relies on this to notice a new registration.
        ++m_registrations;
    }
    void deregisterFromUpdates(SDTClient& c) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clients.erase(&c);
    }
    void registerForUpdates(BATClient&) override {}
    void deregisterFromUpdates(BATClient&) override {}
    // Gives a null pointer when no table is stored for the pair. The key is transport stream id
    // first, then original network id, the same order as in store().
    CountedPointerOfSDT getSDT(unsigned tsid, unsigned onid) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_stored.find(std::make_pair(tsid, onid));
        return it != m_stored.end() ? it->second : CountedPointerOfSDT();
    }
    // Replaces a table already held for the same pair of ids. Clients are not told, so a waiting
    // finder sees it only when it next asks.
    void store(const CountedPointerOfSDT& sdt) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored[std::make_pair(sdt->transportStreamId(), sdt->originalNetworkId())] = sdt;
    }
    bool registered(SDTClient& c) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clients.count(&c) != 0;
    }
    int registrations() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_registrations;
    }

private:
    mutable std::mutex m_mutex;
    std::set<SDTClient*> m_clients;
    std::map<std::pair<unsigned, unsigned>, CountedPointerOfSDT> m_stored;
    // Deregistering does not lower it, so a larger value than before means that a registration
    // took place in between.
    int m_registrations = 0;
};

// Programmes whose state the test sets; every other programme is still awaited (UNKNOWN).
class FakePMTHub : public AnyPMTCache {
public:
    // Holds one client at a time: a later registration takes the place of the earlier one. The
    // programme and the flag are ignored.
    void registerForPMTUpdates(PMTClient& c, unsigned, bool) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_client = &c;
    }
    void deregisterFromPMTUpdates(PMTClient& c) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the current client is dropped, so a late call from a client that has been replaced
        // does not cut off its successor.
        if (m_client == &c) m_client = nullptr;
    }
    unsigned getTransportStreamId() const override { return m_tsid; }
    // Null both for a programme still awaited and for one settled as missing. Only the overload
    // that fills a PMTEntry tells the two apart, through its state.
    CountedPointerOfPMT getPMT(unsigned programme) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(programme);
        return it != m_entries.end() ? it->second.pmt : CountedPointerOfPMT();
    }
    // An unsettled programme gets a default entry, and its number is filled in afterwards, since
    // the default cannot know which programme was asked for. The address plays no part.
    void getPMT(const TransportStreamAddress&, unsigned programme, PMTEntry& entry) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_queries;
        auto it = m_entries.find(programme);
        entry = it != m_entries.end() ? it->second : PMTEntry();
        entry.programme = programme;
    }
    void getPMTs(const TransportStreamAddress&, ArrayOfPMTEntry& entries) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        entries.clear();
        // Lists settled programmes only, in ascending order of programme number; those still
        // awaited do not appear.
        for (const auto& e : m_entries) entries.push_back(e.second);
    }
    bool updatePMTforService(PMTClient&, unsigned) override { return true; }

    // The programme's PMT settles (received when pmt is given, else missing).
    void settle(unsigned programme, const CountedPointerOfPMT& pmt = CountedPointerOfPMT()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        PMTEntry e;
        e.programme = programme;
        e.pmt = pmt;
        e.state = pmt.isNull() ? PMTEntry::MISSING : PMTEntry::CURRENT;
        m_entries[programme] = e;
    }
    // Tells the registered client that a PMT changed on the address (as the hub's thread would).
    void announce(const TransportStreamAddress& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The callback runs with m_mutex held. A client being deregistered on another thread
        // therefore waits until the call is over, but update() must not call back into this hub on
        // the same thread, as the mutex is not recursive.
        if (m_client != nullptr) m_client->update(address, CountedPointerOfPMT(), 1);
    }
    // The programme's PMT is given up (settled as missing) and the client told.
    void giveUp(const TransportStreamAddress& address, unsigned programme) {
        // Has to come before the lock below, because settle() takes the same mutex. It also means
        // that the entry is already MISSING when the client is told.
        settle(programme);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_client != nullptr) m_client->missing(address, programme);
    }
    bool registered() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_client != nullptr;
    }
    // The entry look-ups made so far.
    int queries() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }
    // Larger than the 16 bits of a transport stream id, so it matches no real stream until a test
    // sets it.
    unsigned m_tsid = 0x1FFFF;

private:
    mutable std::mutex m_mutex;
    PMTClient* m_client = nullptr;
    std::map<unsigned, PMTEntry> m_entries;
    mutable int m_queries = 0;
};

// A tuner that is only ever an argument.
class StillTuner : public AnyTuner {
public:
    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return 0; }
    void currentTransportStreamAddress(TransportStreamAddress&) const override {}
    // Reports no signal and leaves both outputs as the caller passed them.
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
};

// A NIT version keeper that finds every version new (or none, as the test sets it).
class FakeNITVersionKeeper : public AnyNITVersionKeeper {
public:
    bool processNitVersion(unsigned, unsigned, NetworkType) override {
        ++processed;
        return true;
    }
    bool isNitVersionChanged() const override { return changed.load(); }
    bool clearNitVersionList(NetworkType) override { return true; }
    // Atomic, so a test can switch the answer of isNitVersionChanged() while the finder's thread
    // runs. It does not affect processNitVersion(), which returns true either way.
    std::atomic<bool> changed{true};
    std::atomic<int> processed{0};
};

// Counts registrations and delivers no NIT to the clients that register.
class FakeNITHub : public AnyNITHub {
public:
    void registerForUpdates(NITClient&) override { ++registrations; }
    void deregisterFromUpdates(NITClient&) override {}
    std::atomic<int> registrations{0};
};

// One report of the finder.
struct Report {
    char kind;  // 'f' foundServices, 'n' foundNoServices, 'c' findComplete
    TransportStreamAddress address;
    std::vector<Service> services;
    std::string networkName;
};

// Collects the finder's reports in order of arrival. They can come in on the finder's thread while
// the test reads, so writing and reading both go through the mutex and readers get copies.
class RecordingFinderObserver : public AnyServiceFinderObserver {
public:
    void foundServices(int, const TransportStreamAddress& a, CountedPointerOfSolvaneServices s, const UString& name) override {
        Report r{'f', a, {}, std::string(name.charArray(), name.byteLength())};
        // The services are copied into the report, which then no longer depends on the finder's
        // list. A null list still gives an 'f' report, just with no services.
        if (!s.isNull()) r.services.assign(s->begin(), s->end());
        add(r);
    }
    void foundNoServices(int, const TransportStreamAddress& a) override { add(Report{'n', a, {}, ""}); }
    void findComplete() override { add(Report{'c', TransportStreamAddress(), {}, ""}); }

    std::vector<Report> reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    // Gives the sequence as a string to compare in one check: a foundServices followed by a
    // findComplete reads "fc". Locking is left to reports(), so it must not be taken here as well.
    std::string kinds() const {
        std::string k;
        for (const Report& r : reports()) k += r.kind;
        return k;
    }
    bool waitForReports(size_t n, unsigned timeoutMs = 60000) const {
        // Waits for at least n reports, so extra ones do not make it fail; a test that needs an
        // exact number has to check that separately.
        return waitFor([&] { return reports().size() >= n; }, timeoutMs);
    }
    Report last() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With no reports yet the kind is '-', which none of the callbacks uses, so a test can
        // compare the kind without checking for an empty list first.
        return m_reports.empty() ? Report{'-', TransportStreamAddress(), {}, ""} : m_reports.back();
    }

private:
    void add(const Report& r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(r);
    }
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

// An SDT actual of the sections given by SectionBuilder (each service's loop whole).
inline CountedPointerOfSDT sdtOf(unsigned tsid, unsigned onid, unsigned version, const std::vector<testsection::Service>& services,
                                 unsigned tid = 0x42) {
    testsection::Header h;
    // The table id decides two things that have to agree: the id in the section header and,
    // through the comparison with 0x42, whether the SDT is built as the actual one.
    h.tid = tid;
    h.tidxt = tsid;
    h.version = version;
    Bytes section = testsection::make(h, testsection::sdtBody(onid, services));
    CountedPointerOfSDT sdt(new SDT(0x11, tsid, onid, tid == 0x42));
    // A rejected section marks the test as failed but does not stop it, and the SDT is still
    // returned.
    EXPECT_TRUE(sdt->insert(RawSection(0x11, section.data(), static_cast<unsigned>(section.size()))));
    return sdt;
}

// A NIT of the given sections (libdvbpsi's or hand-made).
inline CountedPointerOfNIT nitOf(unsigned networkId, const std::vector<dvbpsipeer::Bytes>& sections, bool actual = true) {
    CountedPointerOfNIT nit(new NIT(0x10, networkId, actual));
    // The sections' table id has to fit the actual flag: 0x40 for the actual network, as rawNit()
    // uses with the default. Each section is checked on its own, and the rest are still inserted
    // after one is rejected.
    for (const dvbpsipeer::Bytes& s : sections) EXPECT_TRUE(nit->insert(RawSection(0x10, s.data(), static_cast<unsigned>(s.size()))));
    return nit;
}

// A NIT actual of one section with the network loop and the transport streams given.
inline CountedPointerOfNIT rawNit(unsigned networkId, unsigned version, const Bytes& networkLoop,
                                  const std::vector<testsection::TransportStream>& streams) {
    testsection::Header h;
    h.tid = 0x40;
    h.tidxt = networkId;
    h.version = version;
    // All streams go into a single section, so together with their descriptors they have to fit
    // the 1024 bytes a NIT section may have.
    return nitOf(networkId, {testsection::make(h, testsection::networkBody(networkLoop, streams))});
}

// A logical channel descriptor (0x83) of (service id, visible, number) entries.
struct Lcn {
    unsigned id;
    bool visible;
    unsigned number;
};
// The tag can be changed to send the same entry layout under another private descriptor.
inline Bytes lcnDescriptor(const std::vector<Lcn>& entries, unsigned tag = 0x83) {
    Bytes p;
    for (const Lcn& e : entries) {
        // The top bit is the visible flag and the low ten bits are the number. Visible number 5
        // gives 0x8005, and without the flag 0x0005. Numbers wrap at 1024, so 1025 is sent as 1.
        unsigned word = (e.visible ? 0x8000u : 0u) | (e.number & 0x3FFu);
        p = p + Bytes{static_cast<unsigned char>(e.id >> 8), static_cast<unsigned char>(e.id), static_cast<unsigned char>(word >> 8),
                      static_cast<unsigned char>(word)};
    }
    return testsection::descriptor(tag, p);
}

// A NorDig version 2 descriptor with one channel list of the country code given.
inline Bytes nordigDescriptor(const char* country, unsigned serviceId, unsigned number) {
    // One entry of four bytes, always marked visible by the 0x80. Number 300 (0x12C) becomes 0x81
    // 0x2C. Unlike lcnDescriptor() nothing is masked, so the number has to stay below 1024.
    Bytes entries = {static_cast<unsigned char>(serviceId >> 8), static_cast<unsigned char>(serviceId),
                     static_cast<unsigned char>(0x80 | (number >> 8)), static_cast<unsigned char>(number)};
    // List id 1, a name of length 1 ("L"), the three letters of the country code, then the byte
    // length of the entries, 4 here. The country string must have at least three characters.
    Bytes p = {0x01, 0x01, 'L', static_cast<unsigned char>(country[0]), static_cast<unsigned char>(country[1]),
               static_cast<unsigned char>(country[2]), static_cast<unsigned char>(entries.size())};
    return testsection::descriptor(0x87, p + entries);
}

// The finder over stand-in hubs, a real service list as primary and a recording observer; the
// tuner stands in as the finder's argument only.
class FinderFixture : public ::testing::Test {
protected:
    FinderFixture() : list(0x9000) {}
    void SetUp() override { start(nullptr); }
    // The list is initialised before the finder that takes it as primary observer, and the
    // recording observer is attached last. A failed ASSERT leaves only this function, so the
    // caller carries on.
    void start(AnyNITVersionKeeper* keeper) {
        ASSERT_TRUE(list.initialise(1000));
        finder.reset(new ServiceFinder(list, sdtHub, pmtHub, 0, nitHub, CountryIF::OTHER, keeper, nullptr, nullptr));
        ASSERT_TRUE(finder->initialise());
        finder->attach(observer);
    }
    void TearDown() override {
        // The finder goes while the hubs and the list still exist, and before the clock is put
        // back. The reset is needed because the offset is not part of the fixture and would carry
        // over into the next test.
        finder.reset();
        ZIDAD_TimeSetTestOffset(0);
    }
    // A lock on the address, as the tuner reports it; waits until the finder has registered with
    // the hubs.
    void lock(const TransportStreamAddress& address, std::vector<unsigned char> plps = {}) {
        VectorRazidud_uint8 ids;
        for (unsigned char p : plps) ids.push_back(p);
        // Read before the lock is reported, since the finder's thread may register before the wait
        // begins. Comparing with the earlier count also makes a second lock() in one test wait for
        // its own registration; the PMT hub's flag may still be set from the first.
        int before = sdtHub.registrations();
        finder->lockSucceeded(address, ids, tuner);
        ASSERT_TRUE(waitFor([&] { return sdtHub.registrations() > before && pmtHub.registered(); }));
    }
    // Moves the finder's clock past its SI time-out (36 s after now) and wakes its thread.
    void passTimeout(const TransportStreamAddress& address) {
        // The offset, in milliseconds, is set before the wake-up. The other way round, the thread
        // could look at the old time and go back to waiting. The wake-up needs a registered PMT
        // client, so lock() has to come first.
        ZIDAD_TimeSetTestOffset(36000);
        pmtHub.announce(address);
    }

    CommonServiceList list;
    FakeSDTHub sdtHub;
    FakePMTHub pmtHub;
    FakeNITHub nitHub;
    RecordingFinderObserver observer;
    StillTuner tuner;
    // Declared last and so destroyed first, ahead of the list, hubs and observer it was given,
    // even if TearDown() has not released it.
    std::unique_ptr<ServiceFinder> finder;
};

// A finder that records the calls that reach it.
class RecordingFinder : public AnyServiceFinder {
public:
    explicit RecordingFinder(const char* name) : m_name(name) {}
    // Holds the names of the calls in order, without their arguments. It has no lock, so read it
    // only while no other thread is calling the finder.
    std::vector<std::string> calls;
    // One switch for three questions: whether an update from the NIT is required, whether it is
    // completed, and whether it has to be written to NVRAM. They cannot be answered differently
    // from each other.
    bool updateRequired = false;
    NetworkType updateType = NETWORK_NONE;

    bool initialise() override { return true; }
    void tuneStarted(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("tuneStarted"); }
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override { calls.push_back("lockSucceeded"); }
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("lockFailed"); }
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("lockInProgress"); }
    void lostLock(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("lostLock"); }
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("lockSucceededAnalog"); }
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override { calls.push_back("lockFailedAnalog"); }
    void attach(AnyServiceFinderObserver&) override { calls.push_back("attach"); }
    void detach(AnyServiceFinderObserver&) override { calls.push_back("detach"); }
    void setCountry(CountryCode) override { calls.push_back("setCountry"); }
    void setNITFilter(const AnyNITFilter&) override { calls.push_back("setNITFilter"); }
    void enableCustomisableServiceSearch(bool) override { calls.push_back("enableCustomisableServiceSearch"); }
    void setFreeSatelliteModeEnabled(bool) override { calls.push_back("setFreeSatelliteModeEnabled"); }
    bool deleteAlternativeFrequencyList() override { calls.push_back("deleteAlternativeFrequencyList"); return true; }
    bool clearNitVersionList(NetworkType) override { calls.push_back("clearNitVersionList"); return true; }
    // Logged, but answered with false and without touching the list or the frequency, like a
    // finder that knows no alternatives.
    bool getAlternativesForFrequency(ArrayOfInt&, int&) override { calls.push_back("getAlternativesForFrequency"); return false; }
    bool findAlternativeFrequencies(const NIT&) override { calls.push_back("findAlternativeFrequencies"); return false; }
    bool setInstallationType(InstallationType) override { calls.push_back("setInstallationType"); return true; }
    bool setSDTVersion(unsigned, unsigned, unsigned) override { calls.push_back("setSDTVersion"); return true; }
    void setNitRequiredFlag() override { calls.push_back("setNitRequiredFlag"); }
    void clearNitRequiredFlag() override { calls.push_back("clearNitRequiredFlag"); }
    void setInScanning(bool) override { calls.push_back("setInScanning"); }
    // Always true, whatever updateRequired says, and not logged; the other plain queries leave no
    // trace in calls either.
    bool isServiceListUpdateFromSDTRequired() override { return true; }
    void clearServiceListUpdateFromSDTRequiredFlag() override { calls.push_back("clearServiceListUpdateFromSDTRequiredFlag"); }
    bool isServiceListUpdateFromNITRequired() override { return updateRequired; }
    void clearServiceListUpdateFromNITRequiredFlag() override { calls.push_back("clearServiceListUpdateFromNITRequiredFlag"); }
    bool isServiceListUpdateFromNITCompleted() override { return updateRequired; }
    bool isServiceListUpdateWrittenToNVRAMRequired() override { return updateRequired; }
    void setServiceListUpdateWrittenToNVRAMRequired(bool) override { calls.push_back("setServiceListUpdateWrittenToNVRAMRequired"); }
    bool isServiceListFindCompleteMessageSent() override { return true; }
    void setParsingServiceDetailsEnabled(bool) override { calls.push_back("setParsingServiceDetailsEnabled"); }
    NetworkType getServiceListUpdateNetworkType() override { return updateType; }
    void setCablePreferredNetwork(PreferredNetwork) override { calls.push_back("setCablePreferredNetwork"); }

private:
    const char* m_name;
};

}  // namespace scantest

#endif
