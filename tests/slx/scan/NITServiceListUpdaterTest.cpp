// The NIT service list updater on the service finder of a Norwegian background update: nothing
// while inactive, a status 1 message per reported multiplex and status 2 at the end while active,
// nothing after stop.
#include "tests/slx/scan/ScanTestSupport.h"

#include "slx/scan/AnyScanReportPoster.h"
#include "slx/scan/NITServiceListUpdater.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "tests/support/TestCountries.h"

#include <memory>

namespace nitservicelistupdatertest {

namespace {

using namespace scantest;
using testsection::Service;
using testsection::TransportStream;
using testsection::descriptor;
using testsection::specifier;

using testcountry::NORWAY;

class RecordingPoster : public AnyScanReportPoster {
public:
    void postReport(AnyMessage* message) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.emplace_back(static_cast<ServiceListMessage*>(message));
    }
    // (status, number of services) of each message.
    std::vector<std::pair<int, int>> received() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::pair<int, int>> out;
        for (const auto& m : m_messages) out.push_back({m->status(), m->services().isNull() ? 0 : static_cast<int>(m->services()->size())});
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<ServiceListMessage>> m_messages;
};

class NITServiceListUpdaterTest : public FinderFixture {
protected:
    void SetUp() override { start(&keeper); }
    // A Norwegian NIT of a new version with one multiplex of two services, then its SDT: the
    // finder reports the multiplex and the end of the update.
    void backgroundUpdate() {
        finder->setCountry(NORWAY);
        lock(TransportStreamAddress(30));
        Bytes list = descriptor(0x41, {0x00, 0x01, 0x01, 0x00, 0x02, 0x01});
        finder->update(rawNit(0x3001, 3, {}, {TransportStream{0x0101, 0x2242, terrestrial(474000) + list}}), true);
        ASSERT_TRUE(waitFor([&] { return finder->isServiceListUpdateFromNITRequired(); }));
        finder->update(sdtOf(0x0101, 0x2242, 1, {Service{1, serviceDescriptor(1, "P", "A")}, Service{2, serviceDescriptor(1, "P", "B")}}),
                       true);
        ASSERT_TRUE(observer.waitForReports(2));
    }
    FakeNITVersionKeeper keeper;
    RecordingPoster poster;
};

TEST_F(NITServiceListUpdaterTest, AnInactiveUpdaterSendsNothing) {
    NITServiceListUpdater updater(*finder, poster);
    finder->attach(updater);  // attached but never started
    backgroundUpdate();
    EXPECT_TRUE(poster.received().empty());
    finder->detach(updater);
}

TEST_F(NITServiceListUpdaterTest, AnActiveUpdaterSendsEachMultiplexAndTheEnd) {
    NITServiceListUpdater updater(*finder, poster);
    ASSERT_TRUE(updater.start());
    EXPECT_TRUE(updater.isActive());
    backgroundUpdate();
    // The finder calls its observers one after the other: the updater may hear the end after
    // the test's observer.
    EXPECT_TRUE(waitFor([&] { return poster.received().size() >= 2; }));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{ServiceListMessage::CHANNEL_RESULT, 2}, {ServiceListMessage::FINISHED, 0}}),
              poster.received());
    updater.stop();
    EXPECT_FALSE(updater.isActive());
    // Detached: the finder's later reports no longer reach it.
    finder->clearServiceListUpdateFromNITRequiredFlag();
    backgroundUpdate();
    EXPECT_EQ(2u, poster.received().size());
}

}  // namespace

}  // namespace nitservicelistupdatertest
