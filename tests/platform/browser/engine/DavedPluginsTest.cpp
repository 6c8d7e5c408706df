// The plug-in host's page wire, answered directly (no page): what a page or a plug-in hands it
// that it must not trust.
#include "platform/browser/engine/DavedPlugins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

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
    // The answer to a call from a page at address (already escaped), or "declined".
    std::string ask(const std::string& operation, const std::string& words,
                    const std::string& address = "file%3A%2F%2F%2Fpage.html") {
        std::vector<char> answer(16 * 1024);
        std::string argument = address + " " + words;
        if (davedplugins::answer(window, ("plugin." + operation).c_str(), argument.c_str(), answer.data(), int(answer.size())) != 0)
            return "declined";
        return answer.data();
    }
};

// A plug-in that keeps a page function without marking it: the host drops the function, and the
// plug-in's later call of it is refused rather than reading the dropped record.
TEST(DavedPluginHost, aPluginsCallOfAPageFunctionTheHostDroppedIsRefused) {
    PluginHost host;
    std::string element = host.ask("create", "application%2Fx-quolt-test");
    ASSERT_EQ('o', element[0]) << element;
    std::string id = element.substr(1);
    // Kept by the plug-in, not by its tracer: released with the answer.
    EXPECT_EQ("1 7", host.ask("set", id + " kept p7"));
    std::string method = host.ask("get", id + " callKept");
    ASSERT_EQ(0u, method.rfind("2 f", 0)) << method;
    EXPECT_EQ("1 b0", host.ask("call", method.substr(3) + " 0"));
}

}  // namespace
