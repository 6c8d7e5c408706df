// The MHEG host functions in the running receiver on the demo broadcast, called through the test
// receiver program's console command "diru" (tests/receiver/testui/DiruHostCommand.h) as the MHEG
// engine will call them: the service indexes of DVB identifiers (-1 matching any) and of logical
// channel numbers match the service list "DUMPSL" shows; the default service is the one
// presented; the host's receiver identifier carries the PC profile's digits "760"; and tuning to
// another service's handle selects it ("rt_gsn" names it) when MHEG is enabled, publishing one
// service change with the tuner, the handle and the non-destructive flag, none for a quiet tune,
// and is refused with MHEG disabled.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/DemoServices.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace mheghostonairtest {

const int kFreeRange = 800;

struct Listed {
    int handle, number;
    std::string name;
    unsigned sid, tsid, onid;
};

class MhegHostOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        service = demoservices::firstMpeg2TelevisionService();
        ASSERT_NE(0u, service.id);
    }

    // Types "diru <what>" and returns the words after "diru: <first word of what> ", or "" when no
    // answer came.
    static std::string diru(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("diru " + what + "\n");
        std::string head = "diru: " + what.substr(0, what.find(' ')) + " ";
        if (!receiver.waitFor(head, 60, from)) return std::string();
        size_t at = receiver.seen().find(head, from) + head.size();
        if (!receiver.waitFor("\n", 10, at)) return std::string();
        return receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
    }

    static std::vector<Listed> serviceList(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        receiver.type("DUMPSL\n");
        // The dump ends with the last service; the next answer comes after it.
        receiver.type("diru default\n");
        std::vector<Listed> list;
        if (!receiver.waitFor("diru: default ", 60, from)) return list;
        std::string text = receiver.seen().substr(from);
        static const std::regex line(R"(\) (-?\d+): (-?\d+)\. '([^']*)' - sid\(([0-9a-f]{4})\) tsid\(([0-9a-f]{4})\) onid\(([0-9a-f]{4})\))");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
            const std::smatch& m = *it;
            list.push_back(Listed{std::stoi(m[1]), std::stoi(m[2]), m[3], unsigned(std::stoul(m[4], nullptr, 16)),
                                  unsigned(std::stoul(m[5], nullptr, 16)), unsigned(std::stoul(m[6], nullptr, 16))});
        }
        return list;
    }

    static std::string serviceName(ReceiverProcess& receiver) {
        ReceiverProcess::Reply reply;
        if (!receiver.query("rt_gsn", reply) || reply.items.empty()) return std::string();
        return reply.items[0];
    }

    // Asks "rt_gsn" until it names the service (true) or two minutes pass.
    static bool waitForName(ReceiverProcess& receiver, const std::string& name) {
        for (int round = 0; round < 240; ++round) {
            if (serviceName(receiver) == name) return true;
            usleep(500 * 1000);
        }
        return false;
    }

    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::string root;
    demobroadcast::Service service;
};

TEST_F(MhegHostOnAir, ServiceIndexesMatchTheListAndTuningSelects) {
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    EXPECT_FALSE(receiver.waitFor("service-changed publisher registration", 1, 0));
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE " + std::to_string(service.lcn) + "\n");
    ASSERT_TRUE(receiver.waitForReply("rt_gvidpid", std::to_string(service.videoPid), 120));

    // The host's identifier: one, of nine bytes, with the PC profile's digits.
    EXPECT_EQ("1 9 ZQTSLX760", diru(receiver, "identifier"));

    std::vector<Listed> list = serviceList(receiver);
    ASSERT_GE(list.size(), 2u);
    const Listed* presented = nullptr;
    const Listed* other = nullptr;
    for (const Listed& s : list) {
        if (s.number == int(service.lcn) && presented == nullptr) presented = &s;
    }
    ASSERT_NE(nullptr, presented);
    for (const Listed& s : list) {
        if (s.handle != presented->handle && s.number > 0 && other == nullptr) other = &s;
    }
    ASSERT_NE(nullptr, other);
    EXPECT_EQ("1 " + std::to_string(presented->handle), diru(receiver, "default"));

    // Every listed service by its DVB identifiers and by its logical channel number, as the list
    // shows them. A number of the receiver's free range (800 up: the broadcast's number went to
    // another service) is no logical channel number of the broadcast, and finds nothing.
    for (const Listed& s : list) {
        std::string ids = std::to_string(s.onid) + " " + std::to_string(s.tsid) + " " + std::to_string(s.sid);
        EXPECT_EQ("1 " + std::to_string(s.handle), diru(receiver, "dvb " + ids)) << s.name;
        if (s.number <= 0) continue;
        std::string expected = s.number >= kFreeRange ? "0 -1" : "1 " + std::to_string(s.handle);
        EXPECT_EQ(expected, diru(receiver, "lcn " + std::to_string(s.number))) << s.name;
    }
    // Wildcards: a service id alone finds its service when no other carries it; the original
    // network alone finds one of its services.
    for (const Listed& s : list) {
        unsigned same = 0;
        for (const Listed& t : list) same += t.sid == s.sid ? 1 : 0;
        if (same == 1) EXPECT_EQ("1 " + std::to_string(s.handle), diru(receiver, "dvb -1 -1 " + std::to_string(s.sid))) << s.name;
    }
    std::string any = diru(receiver, "dvb " + std::to_string(presented->onid) + " -1 -1");
    ASSERT_EQ(0u, any.find("1 ")) << any;
    int anyHandle = std::stoi(any.substr(2));
    bool listed = false;
    for (const Listed& s : list) listed = listed || (s.handle == anyHandle && s.onid == presented->onid);
    EXPECT_TRUE(listed) << any;
    // Every id -1: a service of the multiplex the tuner is on, as the list prefers it.
    std::string every = diru(receiver, "dvb -1 -1 -1");
    ASSERT_EQ(0u, every.find("1 ")) << every;
    int everyHandle = std::stoi(every.substr(2));
    const Listed* preferred = nullptr;
    for (const Listed& s : list) {
        if (s.handle == everyHandle) preferred = &s;
    }
    ASSERT_NE(nullptr, preferred) << every;
    EXPECT_EQ(presented->tsid, preferred->tsid) << preferred->name;
    EXPECT_EQ("0 -1", diru(receiver, "dvb " + std::to_string(presented->onid) + " -1 65000"));
    EXPECT_EQ("0 -1", diru(receiver, "lcn 9999"));
    EXPECT_EQ("0 -1", diru(receiver, "lcn -1"));

    // With MHEG disabled a tune is refused and nothing is published.
    std::string presentedName = serviceName(receiver);
    ASSERT_EQ(presented->name, presentedName);
    // Without an MHEG client there is nothing to switch off: "off 0"; MHEG is off either way.
    ASSERT_EQ(0u, diru(receiver, "mheg off").find("off "));
    size_t from = receiver.mark();
    // A refused tune asks the control task nothing; a publication would come before the answer.
    EXPECT_EQ("0", diru(receiver, "tune " + std::to_string(other->handle) + " 0 0"));
    EXPECT_EQ(presentedName, serviceName(receiver));
    EXPECT_EQ(0u, count(receiver.seen().substr(from), "diru: service changed"));

    // Enabled by the user interface, MHEG may tune.
    if (diru(receiver, "mheg on") != "on 1") GTEST_SKIP() << "this build has no MHEG client to enable";
    from = receiver.mark();
    EXPECT_EQ("1", diru(receiver, "tune " + std::to_string(other->handle) + " 0 1"));
    EXPECT_TRUE(waitForName(receiver, other->name)) << serviceName(receiver);
    std::string seen = receiver.seen().substr(from);
    EXPECT_EQ(1u, count(seen, "diru: service changed")) << seen;
    EXPECT_EQ(1u, count(seen, "diru: service changed tuner 0 handle " + std::to_string(other->handle) + " non-destructive 1\n")) << seen;
    EXPECT_EQ("1 " + std::to_string(other->handle), diru(receiver, "default"));

    // A quiet tune back selects without a publication.
    from = receiver.mark();
    EXPECT_EQ("1", diru(receiver, "tune " + std::to_string(presented->handle) + " 1 0"));
    EXPECT_TRUE(waitForName(receiver, presented->name)) << serviceName(receiver);
    EXPECT_EQ(0u, count(receiver.seen().substr(from), "diru: service changed"));

    // Disabled again, MHEG's tunes are refused.
    EXPECT_EQ("off 1", diru(receiver, "mheg off"));
    EXPECT_EQ("0", diru(receiver, "tune " + std::to_string(other->handle) + " 0 0"));
    EXPECT_EQ(presented->name, serviceName(receiver));
}

}  // namespace mheghostonairtest
