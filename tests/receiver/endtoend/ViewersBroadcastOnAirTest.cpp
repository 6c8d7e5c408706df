// The viewer's own broadcast: a folder of captures (two real ones of the test data) with the
// headend lines tools/headend-line.py proposes for them, put on air where it lies (QUOLT_HEADEND,
// what tools/run-receiver.sh --broadcast sets): the automatic search finds their services, and
// nothing writes into the folder. And the demo broadcast's tool never replaces a headend that is not
// its own.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/DemoBroadcast.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a folder, one a line, sorted.
std::string listing(const std::string& folder) {
    std::string list = folder + ".list";
    if (system(("ls -A '" + folder + "' > '" + list + "'").c_str()) != 0) return "";
    return fileText(list);
}

class ViewersBroadcastOnAir : public DemoAppOnAirTest {
protected:
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        unsetenv("QUOLT_HEADEND");
    }
    // A folder of the viewer's beside the root, with the captures and the headend lines proposed
    // for them one after the other (each on a channel the ones before left free).
    std::string viewersFolder(std::initializer_list<const char*> captures) {
        std::string folder = root + "-viewer";
        EXPECT_EQ(0, system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()));
        for (const char* capture : captures) {
            std::string from = std::string(QUOLT_FIXTURES_DIR) + "/streams/" + capture;
            EXPECT_EQ(0, system(("cp '" + from + "' '" + folder + "/' && '" + QUOLT_SOURCE_DIR + "/tools/headend-line.py' --headend '" +
                                 folder + "/headend.txt' '" + folder + "/" + capture + "' >> '" + folder + "/headend.txt'")
                                    .c_str()));
        }
        return folder;
    }
};

TEST_F(ViewersBroadcastOnAir, TwoCapturesOnAirAreFoundByTheSearchAndTheirFolderStaysAsItWas) {
    const std::string folder = viewersFolder({"uk-dvbt-bbcnews-mheg-hbbtv.ts", "au-dvbt-abcnews-hbbtv.ts"});
    const std::string headend = fileText(folder + "/headend.txt");
    // Without a NIT in either capture, the two come on the first free UHF channels, 21 and 22.
    EXPECT_NE(std::string::npos, headend.find("T   474000   bandwidth=8 file=uk-dvbt-bbcnews-mheg-hbbtv.ts")) << headend;
    EXPECT_NE(std::string::npos, headend.find("T   482000   bandwidth=8 file=au-dvbt-abcnews-hbbtv.ts")) << headend;
    const std::string files = listing(folder);
    setenv("QUOLT_HEADEND", (folder + "/headend.txt").c_str(), 1);
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SCAN\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (2 services)\n", 400, from))
        << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("DUMPSL\n");
    ASSERT_TRUE(receiver->waitFor("'ABC NEWS' - sid(0230) tsid(0231)", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("'BBC NEWS' - sid(1100) tsid(1044)", 60, from)) << receiver->seen().substr(from);
    // The demo broadcast's tool, run on the folder as a launcher would, changes nothing in it.
    EXPECT_EQ(0, system(testsupport::demoBroadcastCommand(folder).c_str()));
    EXPECT_EQ(headend, fileText(folder + "/headend.txt"));
    EXPECT_EQ(files, listing(folder));
}

// A headend written by hand where the demo broadcast would go (no plan-version beside it) is never
// replaced, nor anything added to its folder; a folder the tool made before (its mark) is made anew
// when its plan is older.
TEST(DemoBroadcastFolder, AHeadendWithoutTheDemosMarkIsNeverReplaced) {
    std::string root = testRootFolder();
    ASSERT_FALSE(root.empty());
    const std::string own = root + "/broadcast";
    ASSERT_EQ(0, system(("mkdir -p '" + own + "'").c_str()));
    const std::string line = "T 474000 bandwidth=8 file=capture.ts   # mine\n";
    std::ofstream(own + "/headend.txt") << line;
    std::ofstream(own + "/capture.ts") << std::string(188, 'G');
    const std::string files = listing(own);
    EXPECT_EQ(0, system(testsupport::demoBroadcastCommand(own).c_str()));
    EXPECT_EQ(line, fileText(own + "/headend.txt"));
    EXPECT_EQ(files, listing(own));
    // A folder of captures without a headend yet is the viewer's too.
    ASSERT_EQ(0, system(("rm '" + own + "/headend.txt'").c_str()));
    EXPECT_EQ(0, system(testsupport::demoBroadcastCommand(own).c_str()));
    EXPECT_EQ("capture.ts\n", listing(own));

    const std::string demo = root + "/demo";
    ASSERT_TRUE(testsupport::makeDemoBroadcast(demo));
    const std::string made = fileText(demo + "/headend.txt");
    ASSERT_NE(std::string::npos, made.find("file=mux1.ts"));
    std::ofstream(demo + "/plan-version") << "1\n";
    std::ofstream(demo + "/headend.txt") << line;
    EXPECT_TRUE(testsupport::makeDemoBroadcast(demo));
    EXPECT_EQ(made, fileText(demo + "/headend.txt")) << "the demo's own folder, of an older plan, is made anew";
}

}  // namespace
