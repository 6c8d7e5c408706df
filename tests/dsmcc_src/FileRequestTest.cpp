// The engine's file requests: the path walk the directories ask for, time-outs and the client's
// cache priorities.
#include "dsmcc_src/FileRequest.h"

#include "tests/support/StoppedStepClock.h"

#include <gtest/gtest.h>

namespace filerequesttest {

// The components a path gives, with whether each was the last.
std::vector<std::string> walk(const char* path) {
    FileRequest request(path, FileRequest::NOT_URGENT, -1, nullptr, nullptr, 0, false);
    std::vector<std::string> parts;
    request.ResetNameFragment();
    while (const char* fragment = request.GetNextNameFragment()) {
        parts.push_back(std::string(fragment) + (request.FragmentIsFileName() ? "!" : ""));
    }
    EXPECT_FALSE(request.FragmentIsFileName()) << path;
    return parts;
}

TEST(DsmccFileRequest, WalksAPathOneComponentAtATime) {
    struct Case {
        const char* path;
        std::vector<std::string> parts;  // "!" marks the component the request takes as the last
    };
    const Case cases[] = {
        {"/a/b/f", {"a", "b", "f!"}},
        {"/a/", {"a!"}},
        {"/", {}},
        {"DSM://a/b", {}},
        // The last component is found by position, not by the path's ending.
        {"/x/x", {"x", "x!"}},
        {"/ab/b", {"ab", "b!"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.parts, walk(c.path)) << c.path;

    FileRequest request("/a/b", FileRequest::NOT_URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_STREQ("a", request.GetNextNameFragment());
    request.ResetNameFragment();
    EXPECT_STREQ("a", request.GetNextNameFragment());
    EXPECT_FALSE(request.FragmentIsFileName());
}

TEST(DsmccFileRequest, TimesOutPerModuleWaitedFor) {
    StoppedStepClock clock;
    FileRequest request("/a", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(request.HasTimedOut());  // no time-out: never
    // The first time-out is taken even for module 0 with the flag false.
    request.SetTimeout(0, false, 1000);
    EXPECT_EQ(1000u, request.GetTimeout());
    clock.advance(600);
    request.SetTimeout(0, false, 1000);  // the same module: the clock runs on
    clock.advance(600);
    EXPECT_TRUE(request.HasTimedOut());
    request.SetTimeout(5, false, 1000);  // another module: the clock starts again
    EXPECT_FALSE(request.HasTimedOut());
    clock.advance(1001);
    EXPECT_TRUE(request.HasTimedOut());
    request.SetTimeout(5, true, 2000);  // waiting for its DII is another wait
    EXPECT_FALSE(request.HasTimedOut());
}

TEST(DsmccFileRequest, CopiesKeepThePathWalk) {
    FileRequest request("/a/b", FileRequest::URGENT, 3, nullptr, nullptr, 500, true);
    request.GetNextNameFragment();
    request.setObjectList("x,y");
    FileRequest copy(request);
    EXPECT_STREQ("b", copy.GetNextNameFragment());
    EXPECT_TRUE(copy.FragmentIsFileName());
    EXPECT_TRUE(copy.IsUrgent());
    EXPECT_TRUE(copy.IsDsmccStreamType());
    EXPECT_EQ(3, copy.GetCachePriority());
    EXPECT_EQ(FileRequest::OBJECT_UNKNOWN, copy.GetObjectType());
    EXPECT_EQ(-1, copy.getServiceIndex());
    EXPECT_EQ(quolt::String("x,y"), copy.getObjectList());
    EXPECT_EQ(nullptr, copy.GetStreamEvent());
}

}  // namespace filerequesttest
