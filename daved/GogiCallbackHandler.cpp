#include "daved/GogiCallbackHandler.h"

#include "daved/BrowserCommand.h"
#include "daved/DavedCertificateKeeper.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace Daved {

namespace {
QuoltTracer s_tracer("daved/callbackhandler", false);

const char* textOf(GOGI_EventData* data) { return data ? reinterpret_cast<const char*>(data->word[0]) : nullptr; }

bool taken(bool shown) { return shown; }
}  // namespace

int GogiCallbackHandler::davedNotification(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                           GOGI_EventData* data) {
    void* datum = nullptr;
    if (op_get_application_data(engine, &datum) != 0 || !datum) return -3;
    DavedMessageProcessor& processor = *static_cast<DavedMessageProcessor*>(datum);
    if (event == GOGI_DAVED_EVT_NAVIGATION && textOf(data)) {
        const char* url = textOf(data);
        processor.setUserAgentForUrl(url);
        processor.enableSpatialNavigation(std::strstr(url, "youtube") == nullptr);
    }
    if (event == GOGI_DAVED_EVT_HOVER) processor.onMouseLinkHover(textOf(data));
    int result = 0;
    // The open internet browser is offered every notification first (its page window's events).
    if (DavedInternetBrowser* browser = processor.getInternetBrowser())
        if (browser->handleNotification(engine, window, event, data, result)) return result;
    if (daved_hbbtv_handle_notification(engine, window, event, data, &result) != 0) {
        if (event == GOGI_DAVED_EVT_CONTENT_ERROR && data) processor.applicationContentError(gogi_event_status(data));
        if (event == GOGI_DAVED_EVT_URL_CHANGED && textOf(data)) {
            processor.setUserAgentForUrl(textOf(data));
            processor.applicationHostChanged(textOf(data));
        }
        if (event == GOGI_DAVED_EVT_LOADING_FINISHED && data) {
            processor.applicationDocDone("GOGI_DAVED_EVT_LOADING_FINISHED");
            if (processor.getCurrentAppType() == WEB_BROWSER_APP_BROADBAND) processor.handleProgressIndicatorAction(1);
        }
        return result;
    }
    switch (event) {
        case GOGI_DAVED_EVT_NONE:
            return 1;
        case GOGI_DAVED_EVT_URL_CHANGED:
            if (!textOf(data)) return -3;
            processor.setUserAgentForUrl(textOf(data));
            processor.applicationHostChanged(textOf(data));
            return 0;
        case GOGI_DAVED_EVT_LOADING_STARTED:
            trace_output(&s_tracer, 4, 1, 0, trace_string("loading started (application type %d)\n", int(processor.getCurrentAppType())));
            if (processor.getCurrentAppType() == WEB_BROWSER_APP_BROADBAND) processor.handleProgressIndicatorAction(0);
            return 0;
        case GOGI_DAVED_EVT_LOADING_FINISHED:
            // A dialog's own page that ends with status 3 closes its dialog window.
            if (data && gogi_event_status(data) == GOGI_LOAD_STOPPED) {
                DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
                if (DavedDialogWindow* dialog = dialogs->dialogOfWindow(window)) dialogs->destroyDialogWindow(dialog);
            }
            if (processor.getCurrentAppType() == WEB_BROWSER_APP_BROADBAND) processor.handleProgressIndicatorAction(1);
            return 0;
        case GOGI_DAVED_EVT_TITLE_CHANGED:
        case GOGI_DAVED_EVT_ACTIVITY:
            return 0;
        case GOGI_DAVED_EVT_SCREEN_CHANGED:
            processor.setScreenInvalid(true);
            return 0;
        case GOGI_DAVED_EVT_RESCHEDULE:
            if (processor.isInSlice() || !data) return 0;
            processor.stopBrowser();
            return processor.sendCommand(new RescheduleTimerCommand(processor, int(data->word[0]))) ? 0 : -3;
        case GOGI_DAVED_EVT_DIALOG: {
            // Certificate dialogs go to the certificate keeper, which answers at once: a
            // request of a page's first load may come before the load's start is told, and the
            // engine ends a request still open at that start (the load stops). The others open
            // a dialog window.
            if (data && (data->word[1] == GOGI_DIALOG_CLIENT_CERT_SELECT || data->word[1] == GOGI_DIALOG_CERT_BROWSE)) {
                const char* text = reinterpret_cast<const char*>(data->word[4]);
                auto callback = reinterpret_cast<DavedCertificateKeeper::AnswerCallback>(data->word[8]);
                void* datum = reinterpret_cast<void*>(data->word[7]);
                DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
                if (data->word[1] == GOGI_DIALOG_CLIENT_CERT_SELECT)
                    keeper.selectCertificate(callback, datum, text ? text : "");
                else
                    keeper.browseCertificate(callback, datum, text ? text : "");
                return 0;
            }
            DavedDialogWindowManager* dialogs = DavedDialogWindowManager::getInstance();
            return data && dialogs->handleAsyncDialogEvent(window, gogi_event_record<GOGI_DialogData>(data)) ? 0 : -3;
        }
        case GOGI_DAVED_EVT_AUTHENTICATION:
            return data && DavedDialogWindowManager::getInstance()->handleAuthenticationEvent(
                               window, gogi_event_record<GOGI_AuthenticationData>(data))
                       ? 0
                       : -3;
        case GOGI_DAVED_EVT_IME_CREATE:
            return data && DavedDialogWindowManager::getInstance()->handleIMECreateEvent(window, gogi_event_record<GOGI_IMEData>(data))
                       ? 0
                       : -3;
        case GOGI_DAVED_EVT_IME_UPDATE: {
            if (!data) return -3;
            // The keyboard learns where its field shows once the browser moved the page for it.
            GOGI_IMEData field = *gogi_event_record<GOGI_IMEData>(data);
            if (DavedInternetBrowser* browser = processor.getInternetBrowser();
                browser && window == browser->getWindow(DavedInternetBrowser::WINDOW_MAIN))
                field.rect = browser->keyboardIMEUpdate(field.rect);
            DavedDialogWindowManager::getInstance()->handleIMEUpdateEvent(window, &field);
            return 0;
        }
        case GOGI_DAVED_EVT_IME_CANCEL:
            return DavedDialogWindowManager::getInstance()->handleIMECancelEvent(window, data ? gogi_event_record<GOGI_IMEData>(data) : nullptr)
                       ? 0
                       : -3;
        case GOGI_DAVED_EVT_ASK_PERMISSION:
            return data && DavedDialogWindowManager::getInstance()->handleAskPermissionEvent(
                               window, gogi_event_record<GOGI_AskPermission>(data))
                       ? 0
                       : -3;
        case GOGI_DAVED_EVT_DOWNLOAD:
            // A download the open internet browser did not take: the download-error page.
            return taken(DavedDialogWindowManager::getInstance()->handleDownloadEvent(window)) ? 0 : -3;
        case GOGI_DAVED_EVT_AUTHENTICATION_CANCELLED:
        case GOGI_DAVED_EVT_DIALOG_CANCELLED:
        case GOGI_DAVED_EVT_PERMISSION_CANCELLED:
            DavedDialogWindowManager::getInstance()->handleDialogCancelledEvent(
                window, data ? reinterpret_cast<const void*>(data->word[0]) : nullptr);
            return 0;
        case GOGI_DAVED_EVT_HOVER:
        case GOGI_DAVED_EVT_LOADING_PROGRESS:
            return 0;
        default:
            return -3;
    }
}

int GogiCallbackHandler::hbbTvNotification(int kind, void* data) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return 1;
    uintptr_t* words = static_cast<uintptr_t*>(data);
    switch (kind) {
        case DAVED_HBBTV_NOTE_APP_CREATED:
            if (words)
                processor->applicationCreated(reinterpret_cast<const char*>(words[6]),
                                              words[1] != 0 ? WEB_BROWSER_APP_BROADCAST : WEB_BROWSER_APP_BROADBAND);
            return 0;
        case DAVED_HBBTV_NOTE_APP_DESTROYED:
            processor->applicationDestroyed(false, words);
            return 0;
        case DAVED_HBBTV_NOTE_APP_LIST: {
            if (!words) return 0;
            unsigned count = unsigned(words[2]);
            const uintptr_t* entries = reinterpret_cast<const uintptr_t*>(words[3]);
            bool found = false;
            for (unsigned i = 0; i < count && entries; ++i) {
                const uintptr_t* entry = entries + size_t(i) * DAVED_HBBTV_RECORD_WORDS;
                if (intptr_t(entry[3]) <= 0 || entry[5] != 1) continue;
                const char* const* pair = reinterpret_cast<const char* const*>(entry[4]);
                uint16_t appId;
                std::memcpy(&appId, reinterpret_cast<const unsigned char*>(entry) + 2 * sizeof(uintptr_t), sizeof appId);
                processor->setTeletextApplication(unsigned(entry[1]), appId, pair && pair[0] ? pair[0] : "",
                                                  pair && entry[3] > 1 && pair[1] ? pair[1] : "");
                found = true;
            }
            if (!found) processor->setTeletextApplication(0, 0, "", "");
            return 0;
        }
        case DAVED_HBBTV_NOTE_WINDOW_REQUEST:
            if (!words) return 1;
            return processor->requestGogiWindow(reinterpret_cast<GOGI_DavedWindow**>(words[0]), &words[1]) ? 0 : 1;
        case DAVED_HBBTV_NOTE_WINDOW_RELEASE:
            processor->releaseGogiWindow(words ? *reinterpret_cast<GOGI_DavedWindow**>(words[0]) : nullptr);
            return 0;
        case DAVED_HBBTV_NOTE_SHOW:
        case DAVED_HBBTV_NOTE_HIDE:
            // The page hears whether its request was taken (a refused command is deleted unrun).
            return processor->sendCommand(new DisplayWindowCommand(*processor, kind == DAVED_HBBTV_NOTE_SHOW)) ? 0 : 1;
        default:
            return 0;
    }
}

}  // namespace Daved
