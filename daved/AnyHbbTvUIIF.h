// What the HbbTV and browser side asks of the UI: application reports (as a browser event
// listener), channel changes, recording, the progress indicator and the system language.
#ifndef DAVED_ANYHBBTVUIIF_H
#define DAVED_ANYHBBTVUIIF_H

#include "daved/AnyWebBrowserEventListener.h"
#include "utilities/UString.h"

namespace hbb {
struct PlayBackMenuMessage;
}

class AnyIplayerPlaybackBanner {
public:
    virtual void updatePlaybackMediaBanner(hbb::PlayBackMenuMessage& message) = 0;
    virtual ~AnyIplayerPlaybackBanner() {}
};

class AnyIplayerImageViewer {
public:
    virtual void viewImage(const char* url, unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                           unsigned int flags) = 0;
    virtual void closeImages() = 0;
    virtual ~AnyIplayerImageViewer() {}
};

class AnyHbbTvUIIF : public AnyIplayerPlaybackBanner, public AnyIplayerImageViewer, public AnyWebBrowserEventListener {
public:
    ~AnyHbbTvUIIF() override {}
    virtual void startNoInternetConnectionWarning(int value) = 0;
    virtual void deselectService() = 0;
    virtual void selectChannel(int serviceHandle) = 0;
    virtual void selectNextChannel() = 0;
    virtual void selectPreviousChannel() = 0;
    virtual void showProgress(int value) = 0;
    virtual void hideProgress() = 0;
    virtual UString getSystemLanguage() = 0;
    virtual void recordNow(int value) = 0;
    virtual void stopRecording() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void notifySpeedChanged() = 0;
    virtual void stopTimeshift() = 0;
};

#endif
