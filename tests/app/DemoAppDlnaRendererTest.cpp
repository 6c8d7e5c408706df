// The menu application as the box's DLNA renderer before its screens exist (its start failed or
// has not run): a controller's request to play a film or show a picture is answered failed, once,
// and nothing is drawn.
#include "app/DemoApp.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"

#include <gtest/gtest.h>

namespace {

class Item : public IVRADlnaDmrSession {
public:
    explicit Item(int kind) : m_kind(kind) {}
    bool isImage() const override { return m_kind == 0; }
    bool isVideo() const override { return m_kind == 1; }
    bool isAudio() const override { return m_kind == 2; }
    UString getUrl() const override { return UString("http://127.0.0.1:9/item"); }
    UString getProtocolInfo() const override { return UString("http-get:*:video/mp4:*"); }

private:
    int m_kind;
};

class Play : public IVRADlnaDmrRequest {
public:
    explicit Play(int kind) : m_session(new Item(kind)) {}
    IVRADlnaDmrSessionPtr session() const override { return m_session; }
    int getType() const override { return PLAY_ITEM; }
    void reportSuccess() override { ++successes; }
    void reportFailed() override { ++failures; }
    int successes = 0, failures = 0;

private:
    IVRADlnaDmrSessionPtr m_session;
};

TEST(DemoAppDlnaRenderer, APlayBeforeTheScreensExistIsAnsweredFailedOnce) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        DemoApp app;
        Play* play = new Play(kind);
        IVRADlnaDmrRequestPtr request(play);
        UIDlnaDmrRequestMessage message(request);
        EXPECT_TRUE(app.handleMessage(message));
        EXPECT_EQ(0, play->successes);
        EXPECT_EQ(1, play->failures);
    }
}

}  // namespace
