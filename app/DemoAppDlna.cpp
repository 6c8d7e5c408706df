// The menu application's side of the box's DLNA renderer: starting it under the user's name for
// it, and answering the requests of remote controllers.
#include "app/DemoApp.h"

#include "app/DemoResourceTable.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/JpegDisplayDialog.h"
#include "app/mediabrowser/ModalVideoFilePlayer.h"
#include "app/mediabrowser/PlayList.h"
#include "ivra/AnyImageInterface.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StartupLog.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "utilities/QuoltTracer.h"

#include <memory>
#include <string>

namespace {

// "Radovara+RE DUD%s" and the alphabet of the default name's digits.
const int kDefaultNameString = 146;
const int kDefaultNameAlphabet = 221;
const int kDefaultNameLength = 5;

QuoltTracer s_tracer("app/demoapp/dlnarenderer", true);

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

// A renderer request that no open player took: a new item opens its player when nothing else is on
// the screen and the tuners are not being changed; stop and speed of no player succeed (nothing
// plays); anything else, and an item not opened, fails.
bool DemoApp::onDlnaDmrMessage(const UIDlnaDmrRequestMessage& message) {
    const IVRADlnaDmrRequestPtr& request = message.request();
    if (request.isNull()) return true;
    // The open player of the request's session answers its own requests.
    if (offerMessageToModalTargets(message)) return true;
    const int type = request->getType();
    trace_output(&s_tracer, 3, 1, 0, trace_string("request %d with %d dialogs open\n", type, modalTargetsDepth()));
    switch (type) {
    case IVRADlnaDmrRequest::STOP:
    case IVRADlnaDmrRequest::SET_SPEED:
        trace_output(&s_tracer, 3, 1, 0, trace_string("request %d answered success\n", type));
        request->reportSuccess();
        break;
    case IVRADlnaDmrRequest::PLAY_ITEM: {
        const IVRADlnaDmrSessionPtr session = request->session();
        const bool free = modalTargetsDepth() == 0 && (m_tuners == nullptr || !m_tuners->isBusy());
        if (free && !session.isNull() && (session->isVideo() || session->isAudio())) {
            dlnaDmrShowVideo(request);
            break;
        }
        if (free && !session.isNull() && session->isImage()) {
            dlnaDmrShowPicture(request);
            break;
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("request %d answered failed: item not opened\n", type));
        request->reportFailed();
        break;
    }
    default:
        trace_output(&s_tracer, 3, 1, 0, trace_string("request %d answered failed\n", type));
        request->reportFailed();
        break;
    }
    return true;
}

// The video and audio of a renderer session, in the video file player over the whole screen; the
// service watched before comes back afterwards.
void DemoApp::dlnaDmrShowVideo(const IVRADlnaDmrRequestPtr& request) {
    const IVRADlnaDmrSessionPtr session = request->session();
    if (m_context == nullptr) {
        // No screens to draw the player on: the service goes on and the controller hears of it.
        trace_output(&s_tracer, 3, 1, 0, trace_string("request 0 answered failed: no screen context\n"));
        request->reportFailed();
        return;
    }
    const int service = getCurrentService();
    trace_output(&s_tracer, 3, 1, 0, trace_string("\"%s\" opens (%s) over service %d\n", session->getTitle().charArray(),
                                                   session->isVideo() ? "video" : "audio", service));
    stopMainService();
    IVRAControlInterface* control = controlInterface();
    if (control != nullptr) {
        if (!m_preferences->isMuted()) control->muteOff();
        control->selectVideoDecoder(DecoderSet(0));
        control->showVideo();
    }
    int result = -1;
    {
        AVMediaPlayer player(framework());
        player.requestInterface(m_preferences->getSubtitleLanguage());
        ArrayOfFileNameListEntry noSubtitles;
        IVRAFilePath noSubtitleFile;
        // On the heap, as the browser's player: the UI thread's stack holds the loops.
        std::unique_ptr<ModalVideoFilePlayer> shown(new ModalVideoFilePlayer(framework(), *m_context, *this, session->getTitle(), nullptr, player,
                                                                             noSubtitles, noSubtitleFile, nullptr, 0));
        shown->setDlnaDmrSession(request);
        result = shown->doModal();
        shown.reset();
        player.stop();
        player.releaseInterface();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("player closed with %d\n", result));
    if (service >= 0) selectMainService(service);
    framework().updateDisplay();
}

// The picture of a renderer session, in the picture viewer with no list of its own; the service
// watched before comes back afterwards.
void DemoApp::dlnaDmrShowPicture(const IVRADlnaDmrRequestPtr& request) {
    IVRAControlInterface* control = controlInterface();
    AnyImageInterface* image = control != nullptr ? control->requestImageInterface(false) : nullptr;
    if (image == nullptr || m_context == nullptr) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("request 0 answered failed: no image interface\n"));
        request->reportFailed();
        if (image != nullptr) control->releaseImageInterface(image);
        return;
    }
    const int service = getCurrentService();
    trace_output(&s_tracer, 3, 1, 0, trace_string("\"%s\" opens (picture) over service %d\n", request->session()->getTitle().charArray(), service));
    stopMainService();
    control->hideVideo();
    int result = -1;
    {
        JpegPlayList none;
        // On the heap, as the players: the UI thread's stack holds the loops.
        std::unique_ptr<JpegDisplayDialog> viewer(new JpegDisplayDialog(framework(), *m_context, *m_preferences, &none, false, image, 0, IVRADlnaDevicePtr()));
        viewer->setDlnaDmrDecode(request);
        result = viewer->doModal();
    }
    image->clear();
    control->releaseImageInterface(image);
    trace_output(&s_tracer, 3, 1, 0, trace_string("picture viewer closed with %d\n", result));
    if (service >= 0) selectMainService(service);
    framework().updateDisplay();
}
