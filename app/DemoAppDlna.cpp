// The menu application's side of the box's DLNA renderer: starting it under the user's name for
// it, and answering the requests of remote controllers.
#include "app/DemoApp.h"

#include "app/DemoResourceTable.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StartupLog.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"

#include <string>

namespace {

// "Radovara+RE DUD%s" and the alphabet of the default name's digits.
const int kDefaultNameString = 146;
const int kDefaultNameAlphabet = 221;
const int kDefaultNameLength = 5;

}  // namespace

void DemoApp::startDlnaServer() {
    IVRAControlInterface* control = controlInterface();
    AnyDlnaStack* stack = control != nullptr ? control->getDlnaInterface() : nullptr;
    if (stack == nullptr || !stack->supportsDigitalMediaRenderer()) return;
    if (m_dlnaFriendlyName.isEmpty()) {
        UString pattern;
        UString alphabet;
        m_table->lookupString(kDefaultNameString, pattern);
        m_table->lookupString(kDefaultNameAlphabet, alphabet);
        UString digits = stack->generateDefaultDeviceName(alphabet, kDefaultNameLength);
        // The digits take the place of the pattern's "%s".
        std::string name = pattern.charArray();
        size_t at = name.find("%s");
        if (at != std::string::npos) name.replace(at, 2, digits.charArray());
        m_dlnaFriendlyName = name.c_str();
    }
    IVRADlnaDeviceIdentification id;
    id.friendlyName = m_dlnaFriendlyName;
    id.manufacturer = "Quolt";
    id.modelName = "Quolt DMR";
    id.modelDescription = "Digital TV receiver";
    id.modelNumber = "1.0";
    if (!stack->startServer(id)) StartupLog::note("app/demoapp", "the DLNA renderer did not start");
}

bool DemoApp::onDlnaDmrMessage(const UIDlnaDmrRequestMessage& message) {
    const IVRADlnaDmrRequestPtr& request = message.request();
    if (request.isNull()) return true;
    switch (request->getType()) {
    case IVRADlnaDmrRequest::STOP:
    case IVRADlnaDmrRequest::SET_SPEED:
        request->reportSuccess();
        break;
    case IVRADlnaDmrRequest::PLAY_ITEM:
        // The renderer's video, audio and picture players come with the media browser.
        if (!m_dlnaPlayersAbsentNoted) {
            StartupLog::absent("app/demoapp", "DLNA renderer players", "media browser UI");
            m_dlnaPlayersAbsentNoted = true;
        }
        request->reportFailed();
        break;
    default:
        request->reportFailed();
        break;
    }
    return true;
}
