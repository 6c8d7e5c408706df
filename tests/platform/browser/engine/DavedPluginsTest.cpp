// The plug-in host's page wire, answered directly (no page): what a page or a plug-in hands it
// that it must not trust.
#include "platform/browser/engine/DavedPlugins.h"
#include "tests/platform/browser/EngineThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Made and used on the engine's thread (onOneThread): the host adds its page script there, and
// an engine test of the same program has made that thread the engine's.
struct PluginHost {
    GOGI_Daved* engine = reinterpret_cast<GOGI_Daved*>(&engineStandIn);
    GOGI_DavedWindow* window = reinterpret_cast<GOGI_DavedWindow*>(&windowStandIn);
    int engineStandIn = 0;
    int windowStandIn = 0;

    PluginHost() {
        std::string dir = std::string(getenv("QUOLT_ROOT")) + "/host_dir";
        EXPECT_EQ(0, system(("mkdir -p " + dir + "/plugins && cp " + std::string(QUOLT_TEST_PLUGIN) + " " + dir + "/plugins/").c_str()));
        setenv("DAVED_DIR", dir.c_str(), 1);
        davedplugins::load(engine);
    }
    ~PluginHost() {
        davedplugins::unload();
        unsetenv("DAVED_DIR");
    }
    // A new page of the window: its document number.
    std::string open() {
        document = raw("open", "");
        return document;
    }
    // The answer to a call from the window's current page at address (already escaped), or
    // "declined".
    std::string ask(const std::string& operation, const std::string& words,
                    const std::string& address = "file%3A%2F%2F%2Fpage.html") {
        return raw(operation, document + " " + words, address);
    }
    std::string raw(const std::string& operation, const std::string& words, const std::string& address = "file%3A%2F%2F%2Fpage.html") {
        std::vector<char> answer(16 * 1024);
        std::string argument = address + " " + words;
        if (davedplugins::answer(window, ("plugin." + operation).c_str(), argument.c_str(), answer.data(), int(answer.size())) != 0)
            return "declined";
        return answer.data();
    }
    std::string document;
};

std::string readLog() {
    std::ifstream in(std::string(getenv("QUOLT_ROOT")) + "/test-plugin.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A plug-in that keeps a page function without marking it: the host drops the function, and the
// plug-in's later call of it is refused rather than reading the dropped record.
TEST(DavedPluginHost, aPluginsCallOfAPageFunctionTheHostDroppedIsRefused) {
    onOneThread([&] {
        PluginHost host;
        host.open();
        std::string element = host.ask("create", "application%2Fx-quolt-test");
        ASSERT_EQ('o', element[0]) << element;
        std::string id = element.substr(1);
        // Kept by the plug-in, not by its tracer: released with the answer.
        EXPECT_EQ("1 7", host.ask("set", id + " kept p7"));
        std::string method = host.ask("get", id + " callKept");
        ASSERT_EQ(0u, method.rfind("2 f", 0)) << method;
        EXPECT_EQ("1 b0", host.ask("call", method.substr(3) + " 0"));
    });
}

// A later page of the same window starts: the objects of the earlier page go (their destructors
// run), and neither the earlier page's late calls nor the new page reach them; the new page's
// objects answer.
TEST(DavedPluginHost, aLaterPageOfTheWindowReachesNoObjectOfTheEarlierOne) {
    onOneThread([&] {
        std::remove((std::string(getenv("QUOLT_ROOT")) + "/test-plugin.log").c_str());
        PluginHost host;
        std::string first = host.open();
        std::string element = host.ask("create", "application%2Fx-quolt-test");
        ASSERT_EQ('o', element[0]) << element;
        std::string id = element.substr(1);
        EXPECT_EQ("1", host.ask("set", id + " count n5"));
        EXPECT_EQ("1", host.ask("set", id + " onevent p1"));
        std::string fire = host.ask("get", id + " fire");
        ASSERT_EQ(0u, fire.rfind("2 f", 0)) << fire;

        std::string second = host.open();
        EXPECT_NE(first, second);
        EXPECT_EQ("destroyed\n", readLog());
        // The new page, naming the earlier page's numbers.
        EXPECT_EQ("0 u", host.ask("get", id + " count"));
        EXPECT_EQ("0 u", host.ask("call", fire.substr(3) + " " + id + " sgo"));
        // The earlier page, late.
        EXPECT_EQ("0 u", host.raw("get", first + " " + id + " count"));
        EXPECT_EQ("l", host.raw("create", first + " application%2Fx-quolt-test"));
        EXPECT_EQ("1", host.raw("unload", first));
        std::string mine = host.ask("create", "application%2Fx-quolt-test");
        ASSERT_EQ('o', mine[0]) << mine;
        EXPECT_EQ("1", host.ask("set", mine.substr(1) + " count n7"));
        EXPECT_EQ("1 n7", host.ask("get", mine.substr(1) + " count"));
    });
}

}  // namespace
