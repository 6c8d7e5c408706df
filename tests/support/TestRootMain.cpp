// The main of every test program: a root folder per test (TestRootFolder.h).
#include "tests/support/TestRootFolder.h"

#include "utilities/GlibTsanSuppressions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void removeTree(const std::string& folder) {
    if (!folder.empty()) nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string makeFolder(const std::string& prefix) {
    std::string pattern = prefix + "XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        fprintf(stderr, "cannot make a root folder %s\n", pattern.c_str());
        abort();  // a test must never run without a root folder of its own
    }
    return pattern;
}

// The folders, read by the tests' own threads through testRootFolder().
std::mutex g_lock;
std::string g_programFolder;  // guarded by g_lock
std::string g_testFolder;     // guarded by g_lock

void nameRoot(const std::string& folder) { setenv("QUOLT_ROOT", folder.c_str(), 1); }

class RootFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        std::lock_guard<std::mutex> hold(g_lock);
        g_programFolder = makeFolder("/tmp/quolt-test-");
        g_testFolder = g_programFolder;
        nameRoot(g_programFolder);
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> hold(g_lock);
        g_testFolder = makeFolder(g_programFolder + "/test-");
        nameRoot(g_testFolder);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> hold(g_lock);
        nameRoot(g_programFolder);
        removeTree(g_testFolder);
        g_testFolder = g_programFolder;
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        std::lock_guard<std::mutex> hold(g_lock);
        removeTree(g_programFolder);
    }
};

}  // namespace

std::string testRootFolder() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_testFolder;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A web page's bridge call waits a second for the engine's answer on a receiver; a loaded test
    // machine (a sanitizer build beside other suites) can answer later, which the page would take
    // for no answer. The tests give pages a minute, as the end-to-end tests' launcher does, unless
    // the caller names a wait of its own.
    setenv("QUOLT_PAGE_CALL_WAIT_MS", "60000", 0);
    // The child a death test starts afresh runs in the root folder of the test that started it
    // (QUOLT_ROOT as it inherited it), which that test removes: the child dies before it could.
    if (::testing::GTEST_FLAG(internal_run_death_test).empty()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RootFolderPerTest);
    } else {
        const char* inherited = getenv("QUOLT_ROOT");
        std::lock_guard<std::mutex> hold(g_lock);
        g_testFolder = inherited != nullptr ? inherited : "";
    }
    return RUN_ALL_TESTS();
}
