// TestUIApp: the UI application of the test receiver program (receiver_with_test_ui): what a UI
// does with its resource client, as the console command "ui <what>" that an end-to-end test types:
//   osd            take the UI's OSD plane, scale it to the whole output and draw a red box over
//                  its bottom-right quarter through the renderer "ui"
//   osd_release    give the plane back
//   osd_from_thread  "osd" on a thread of its own, which writes "test ui: osd taken: done" (or
//                  "failed") when it is through: the console stays free while the UI waits for
//                  the plane; the test types nothing else for the UI until the line comes
//   iframe         take the video decoder and show the porting layer's splash I-frame on it
//   video_release  give the video decoder back
//   audio          take the audio decoder and stop the broadcast audio on it
//   audio_release  give the audio decoder back
//   mp_...         the control API's media player (TestUIMedia.h)
//   mheg_...       the MHEG host's commands (TestUIMheg.h)
// Each request and release is followed by the display updates a UI makes (two after a release:
// the first deletes the proxy, the second arbitrates). Each command ends in the line
// "test ui: <what>: done" or "test ui: <what>: failed". Every key that reaches the UI client's
// publisher is written as "test ui: key <code>" and answered as handled.
//
// The console's thread is the UI thread here: the resource client is called from it alone (and
// from the "remote" thread for keys, which the client's publisher hands to remoteKeyPress), but
// for "osd_from_thread", while the console leaves the UI alone.
#ifndef TESTS_RECEIVER_TESTUI_TESTUIAPP_H
#define TESTS_RECEIVER_TESTUI_TESTUIAPP_H

#include "ivra/SolvaneUser.h"
#include "ivra/publishers/AnyRemoteKeyPressListener.h"

#include <string>
#include <thread>

class IVRAControlInterface;
class UIAppClient;

namespace hal {
class AnySurface;
}

class TestUIApp : public SolvaneUser, public AnyRemoteKeyPressListener {
public:
    TestUIApp() = default;
    ~TestUIApp() override;

    void startApplication(IVRAControlInterface* control, bool firstTime, PeskaSystemInitialiser* initialiser) override;
    void exitApplication() override;
    AnyStandbyClient* standbyClient() override { return nullptr; }

    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) override;

private:
    TestUIApp(const TestUIApp&) = delete;
    TestUIApp& operator=(const TestUIApp&) = delete;

    static void command(void* argument);
    bool run(const std::string& what);
    bool takeOsd();
    bool releaseOsd();
    bool showIframe();
    bool release(bool (UIAppClient::*give)());

    IVRAControlInterface* m_control = nullptr;
    UIAppClient* m_client = nullptr;
    bool m_listening = false;
    hal::AnySurface* m_box = nullptr;
    std::thread m_osdTaker;
};

#endif
