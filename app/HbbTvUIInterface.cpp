/*
 * Hands requests one by one to the framework's control interface through a single macro that
 * fetches the interface anew for each call, so no pointer to it is kept here and the framework
 * reference is the only state used. A request made while the framework has no control interface is
 * dropped, and the caller is not told. The language query is the exception: it reads from the
 * resource manager and returns a value.
 */
#include "app/HbbTvUIInterface.h"

#include "slx/core/LanguageCode.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIResourceManager.h"

// The pointer is fetched once and tested, so the call's arguments are evaluated only when there is
// an interface. The do/while (0) makes the expansion a single statement. Arguments must not use a
// variable named bridge, because the one declared here would hide it.
#define HBBTV_UI_FORWARD(call)                                                                    \
    do {                                                                                          \
        if (UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface()) bridge->call; \
    } while (0)

void HbbTvUIInterface::notifyAppCreated(const quolt::String& url, WebBrowserAppType type) {
    // The type crosses as a plain int, so both sides must agree on the enum's numeric values.
    HBBTV_UI_FORWARD(hbbtvNotifyAppCreated(url, int(type)));
}
void HbbTvUIInterface::notifyAppTerminated(bool creationError, WebBrowserAppType type) {
    HBBTV_UI_FORWARD(hbbtvNotifyAppTerminated(creationError, int(type)));
}
void HbbTvUIInterface::notifyAppHostChanged(const quolt::String& text) {
    HBBTV_UI_FORWARD(hbbtvNotifyAppHostChanged(UString(text.charArray())));
}
void HbbTvUIInterface::notifyAppDocDone(const quolt::String& text) {
    HBBTV_UI_FORWARD(hbbtvNotifyAppDocDone(UString(text.charArray())));
}
void HbbTvUIInterface::notifyAppContentError(int code) { HBBTV_UI_FORWARD(hbbtvNotifyAppContentError(code)); }
void HbbTvUIInterface::startNoInternetConnectionWarning(int stringId) { HBBTV_UI_FORWARD(hbbtvNoInternetConnectionWarning(stringId)); }
void HbbTvUIInterface::notifyBrowserInitDone() { HBBTV_UI_FORWARD(hbbtvNotifyBrowserInitDone()); }
void HbbTvUIInterface::deselectService() { HBBTV_UI_FORWARD(hbbtvDeselectService()); }
void HbbTvUIInterface::selectChannel(int serviceHandle) { HBBTV_UI_FORWARD(hbbtvSelectChannel(serviceHandle)); }
void HbbTvUIInterface::selectNextChannel() { HBBTV_UI_FORWARD(hbbtvSelectNextChannel()); }
void HbbTvUIInterface::selectPreviousChannel() { HBBTV_UI_FORWARD(hbbtvSelectPreviousChannel()); }
void HbbTvUIInterface::showProgress(int value) { HBBTV_UI_FORWARD(hbbtvShowProgressIndicatorMessage(value)); }
void HbbTvUIInterface::hideProgress() { HBBTV_UI_FORWARD(hbbtvHideProgressIndicatorMessage()); }
void HbbTvUIInterface::recordNow(int value) { HBBTV_UI_FORWARD(hbbtvRecordNow(value)); }
void HbbTvUIInterface::stopRecording() { HBBTV_UI_FORWARD(hbbtvStopRecording()); }
void HbbTvUIInterface::pause() { HBBTV_UI_FORWARD(hbbtvPause()); }
void HbbTvUIInterface::resume() { HBBTV_UI_FORWARD(hbbtvResume()); }
void HbbTvUIInterface::notifySpeedChanged() { HBBTV_UI_FORWARD(hbbtvNotifySpeedChanged()); }
void HbbTvUIInterface::stopTimeshift() { HBBTV_UI_FORWARD(hbbtvStopTimeshift()); }

UString HbbTvUIInterface::getSystemLanguage() {
    UIResourceManager* resources = m_framework.resourceManager();
    if (!resources) return UString();
    LanguageCode language = resources->getUILanguage();
    // Zero-filled, so the buffer is already a terminated string before the conversion writes to
    // it.
    char out[4] = {};
    return UString(language.convertToNonBiblStr(out));
}
