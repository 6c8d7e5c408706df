// The client an interaction-channel stream gives its player, when the engine's queue is gone: a
// player reporting after the engine ended must not leave its callback behind.
#include "mheg/engine/MediaPlayerCallback.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineTask.h"

#include <gtest/gtest.h>

namespace {

// Tells when it is freed.
class WatchedCallback : public MediaPlayerCallback {
public:
    explicit WatchedCallback(bool& freed) : MediaPlayerCallback(1), m_freed(freed) {}
    ~WatchedCallback() override { m_freed = true; }

private:
    bool& m_freed;
};

}  // namespace

// The stopped report is the last a player makes with its callback: refused, it frees the callback
// (nobody else would). Any other refused report leaves it to the stopped one that follows.
TEST(MediaPlayerCallback, ARefusedStoppedReportFreesTheCallbackOnceTheEnginesQueueHasGone) {
    ASSERT_FALSE(isAsyncQueueOpen());
    using S = AnyMhegStreamPlayerClient;
    for (S::Status status : {S::ContentAvailable, S::Started, S::EndOfStream, S::Error, S::KeyError}) {
        bool freed = false;
        WatchedCallback* callback = new (mheg_alloc) WatchedCallback(freed);
        ASSERT_NE(nullptr, callback);
        callback->status(status);
        EXPECT_FALSE(freed) << status;
        callback->status(S::Stopped);
        EXPECT_TRUE(freed) << status;
    }
}
