// The trailer booking publisher (items kept once, handed to new listeners, dropped before the
// listeners hear of it) and the RCT section publisher (sections passed through in order).
#include "ivra/relatedcontent/AnyRCTSectionListener.h"
#include "ivra/relatedcontent/AnyTrailerBookingListener.h"
#include "ivra/relatedcontent/RCTSectionPublisher.h"
#include "ivra/relatedcontent/TrailerBookingPublisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives both publishers with listeners that write what they hear into string vectors, so one
// comparison covers content and order. The trailer items come from one helper in which the series
// flag, URI and service id vary while title, promo texts and 0x233A stay fixed. Each trailer
// listener has its own vector, while the section listeners share one, which shows the order
// between them. Expectations read the vectors straight after each call, so they rely on delivery
// before the call returns.
RelatedContent item(const char* uri, bool series, unsigned serviceId) {
    return RelatedContent(UString("Trailer"), ArrayOfRCTPromoText(), series, UString(uri), 0x233A, serviceId);
}

class Listener : public AnyTrailerBookingListener {
public:
    // Only the URI is recorded, so items differing just in series flag or service look alike here;
    // the text is copied into a std::string and outlives the temporary item.
    void trailerBooking(const RelatedContent& item) override { heard.push_back(item.uri().charArray()); }
    void trailerBookingFinished() override { heard.push_back("finished"); }
    std::vector<std::string> heard;
};

}  // namespace

TEST(TrailerBookingPublisher, KeepsEachItemOnceAndGivesThemToANewListenerInOrder) {
    TrailerBookingPublisher publisher;
    Listener early;
    EXPECT_TRUE(publisher.registerListener(&early));
    EXPECT_FALSE(publisher.registerListener(&early));
    EXPECT_EQ(1, publisher.trailerBooking(item("crid://a/1", false, 1)));
    EXPECT_EQ(1, publisher.trailerBooking(item("crid://a/2", true, 1)));
    EXPECT_EQ(1, publisher.trailerBooking(item("crid://a/3", false, 2)));
    // The same series flag, URI and service: told again, not kept again. Another flag or
    // service is another item.
    publisher.trailerBooking(item("crid://a/1", false, 1));
    EXPECT_EQ(3u, publisher.storedCount());
    publisher.trailerBooking(item("crid://a/1", true, 1));
    publisher.trailerBooking(item("crid://a/1", false, 9));
    EXPECT_EQ(5u, publisher.storedCount());
    // Six calls were made and each was heard, but five items are stored: the repeat of a/1 with
    // flag false and service 1 added none.
    EXPECT_EQ(6u, early.heard.size());

    Listener late;
    EXPECT_TRUE(publisher.registerListener(&late));
    // The three a/1 entries are (false, 1), (true, 1) and (false, 9), in the order they were first
    // stored.
    EXPECT_EQ((std::vector<std::string>{"crid://a/1", "crid://a/2", "crid://a/3", "crid://a/1", "crid://a/1"}), late.heard);

    EXPECT_TRUE(publisher.deregisterListener(&early));
    EXPECT_FALSE(publisher.deregisterListener(&early));
    // With early gone, late is the one listener left.
    EXPECT_EQ(1, publisher.trailerBooking(item("crid://a/4", false, 1)));
}

TEST(TrailerBookingPublisher, FinishedEmptiesTheStoreBeforeTheListenersHear) {
    TrailerBookingPublisher publisher;
    Listener other;
    publisher.registerListener(&other);
    publisher.trailerBooking(item("crid://a/1", false, 1));
    EXPECT_EQ(1u, publisher.storedCount());
    EXPECT_EQ(1, publisher.trailerBookingFinished());
    EXPECT_EQ(0u, publisher.storedCount());
    EXPECT_EQ("finished", other.heard.back());
    Listener after;
    publisher.registerListener(&after);
    // A new listener gets neither the dropped item nor a replay of "finished".
    EXPECT_TRUE(after.heard.empty());
}

namespace {

class SectionListener : public AnyRCTSectionListener {
public:
    SectionListener(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void rctSection(int tuner, unsigned int pid, int serviceId, int version, const void* data, unsigned int length) override {
        // The payload is taken by its length, so it needs no terminating zero; numbers are logged
        // in decimal, 0x1FF as 511.
        m_log.push_back(m_name + ":" + std::to_string(tuner) + "," + std::to_string(pid) + "," + std::to_string(serviceId) + "," +
                        std::to_string(version) + "," + std::string(static_cast<const char*>(data), length));
    }

private:
    // Held by reference, so the vector must outlive the listener.
    std::vector<std::string>& m_log;
    std::string m_name;
};

}  // namespace

TEST(RCTSectionPublisher, PassesEverySectionToEachListenerInRegistrationOrder) {
    RCTSectionPublisher publisher;
    std::vector<std::string> log;
    SectionListener a(log, "a"), b(log, "b");
    // Registering b before a makes registration order differ from construction order.
    EXPECT_TRUE(publisher.registerListener(&b));
    EXPECT_TRUE(publisher.registerListener(&a));
    EXPECT_FALSE(publisher.registerListener(&a));
    publisher.rctSection(1, 0x1FF, 4352, 3, "xy", 2);
    EXPECT_EQ((std::vector<std::string>{"b:1,511,4352,3,xy", "a:1,511,4352,3,xy"}), log);
    EXPECT_TRUE(publisher.deregisterListener(&b));
    EXPECT_FALSE(publisher.deregisterListener(&b));
    log.clear();
    publisher.rctSection(0, 0x200, 1, 0, "z", 1);
    EXPECT_EQ((std::vector<std::string>{"a:0,512,1,0,z"}), log);
}
