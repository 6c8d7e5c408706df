// The UI side of the HbbTV and browser requests: every request becomes the matching operation of
// the UI framework's control interface, which posts a UI message to the UI thread.
#ifndef APP_HBBTVUIINTERFACE_H
#define APP_HBBTVUIINTERFACE_H

#include "daved/AnyHbbTvUIIF.h"

class UIFramework;

class HbbTvUIInterface : public AnyHbbTvUIIF {
public:
    explicit HbbTvUIInterface(UIFramework& framework) : m_framework(framework) {}

    void updatePlaybackMediaBanner(hbb::PlayBackMenuMessage&) override {}
    void viewImage(const char*, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void closeImages() override {}
    // The warning of a UI string (the portal's), shown on the UI thread.
    void startNoInternetConnectionWarning(int stringId) override;
    void notifyAppCreated(const quolt::String& url, WebBrowserAppType type) override;
    void notifyAppTerminated(bool creationError, WebBrowserAppType type) override;
    void notifyAppHostChanged(const quolt::String& text) override;
    void notifyAppDocDone(const quolt::String& text) override;
    void notifyAppContentError(int code) override;
    void notifyBrowserInitDone() override;
    void notifyPortalMode(bool) override {}
    void deselectService() override;
    void selectChannel(int serviceHandle) override;
    void selectNextChannel() override;
    void selectPreviousChannel() override;
    void showProgress(int value) override;
    void hideProgress() override;
    // The UI language's two-letter code (empty when it has none).
    UString getSystemLanguage() override;
    void recordNow(int value) override;
    void stopRecording() override;
    void pause() override;
    void resume() override;
    void notifySpeedChanged() override;
    void stopTimeshift() override;

private:
    UIFramework& m_framework;
};

#endif
