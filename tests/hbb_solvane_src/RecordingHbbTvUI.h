// A UI interface for the HbbTV layer's tests that writes down what it is asked to do (channel
// changes and recording requests) and ignores the rest.
#ifndef TESTS_HBB_SOLVANE_SRC_RECORDINGHBBTVUI_H
#define TESTS_HBB_SOLVANE_SRC_RECORDINGHBBTVUI_H

#include "daved/AnyHbbTvUIIF.h"

#include <string>
#include <vector>

namespace hbbuitest {

// Stands in for the UI and turns the calls a test cares about into short texts, kept in one list
// in the order they came. Application, image, progress and banner notices are dropped without
// trace, so a test can compare the whole list without allowing for them.
class RecordingHbbTvUI : public AnyHbbTvUIIF {
public:
    // An argument follows its word after a blank: selectChannel(12) leaves "select 12" and
    // recordNow(60) leaves "record 60". Nothing clears the list but the test itself.
    std::vector<std::string> calls;
    void updatePlaybackMediaBanner(hbb::PlayBackMenuMessage&) override {}
    void viewImage(const char*, unsigned, unsigned, unsigned, unsigned, unsigned) override {}
    void closeImages() override {}
    void notifyAppCreated(const quolt::String&, WebBrowserAppType) override {}
    void notifyAppTerminated(bool, WebBrowserAppType) override {}
    void notifyAppHostChanged(const quolt::String&) override {}
    void notifyAppContentError(int) override {}
    void notifyAppDocDone(const quolt::String&) override {}
    void notifyBrowserInitDone() override {}
    void notifyPortalMode(bool) override {}
    void startNoInternetConnectionWarning(int) override {}
    void deselectService() override { calls.push_back("deselect"); }
    void selectChannel(int handle) override { calls.push_back("select " + std::to_string(handle)); }
    void selectNextChannel() override { calls.push_back("next"); }
    void selectPreviousChannel() override { calls.push_back("previous"); }
    void showProgress(int) override {}
    void hideProgress() override {}
    // A constant answer that is not written down, so asking for the language does not disturb the
    // order of the calls.
    UString getSystemLanguage() override { return UString("eng"); }
    void recordNow(int seconds) override { calls.push_back("record " + std::to_string(seconds)); }
    void stopRecording() override { calls.push_back("stop recording"); }
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void notifySpeedChanged() override { calls.push_back("speed changed"); }
    void stopTimeshift() override { calls.push_back("stop timeshift"); }
};

}  // namespace hbbuitest

#endif
