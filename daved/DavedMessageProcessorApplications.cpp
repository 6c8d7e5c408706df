// Application control and the application reports of the message processor (command thread,
// except where noted).
#include "ait_hub/AitSection.h"
#include "daved/AnyHbbChannelInfoSource.h"
#include "daved/AnyWebBrowserProgressIndicator.h"
#include "daved/AnyWebBrowserUserAgentProvider.h"
#include "daved/BrowserCommand.h"
#include "daved/DavedAddOnHooks.h"
#include "daved/DavedDsmccHandler.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>

namespace {
// Turns requests to start, stop or feed an HbbTV application into add-on events, and passes the
// add-on's reports on to the listeners. A request with parameters fills a record of machine words
// from newRecord() and hands it over with sendAddOnEvent(); an event without parameters passes
// null. The created and destroyed reports update the current type, the running count and the
// current URL before or while they queue a command for the notification thread. The enabled and
// suspended flags gate AIT and teletext requests, and the current type decides whether a content
// error or a broadband change ends the application.
QuoltTracer s_tracer("daved/msg_processor", false);

// Runs the termination on the command thread (for the notification thread's content errors).
class TerminateAfterContentErrorCommand : public ProcessorCommand {
public:
    TerminateAfterContentErrorCommand(DavedMessageProcessor& processor, int code)
        : ProcessorCommand(processor), m_code(code) {}
    void execute() override;

private:
    // Kept for execute(), which treats code 3 differently from the others.
    int m_code;
};
}  // namespace

// The provider chooses by URL, current application type and whether the internet browser is open,
// so a caller must store a new type first, as applicationCreated() does. Without a provider or URL
// the present user agent stays.
void DavedMessageProcessor::setUserAgentForUrl(const char* url) {
    if (!m_userAgentProvider || !url) return;
    setUserAgentString(m_userAgentProvider->getUserAgent(url, m_currentAppType.load(), hasInternetBrowser()));
}

void DavedMessageProcessor::applicationCreated(const quolt::String& url, WebBrowserAppType type) {
    m_currentAppType.store(type);
    setUserAgentForUrl(url.charArray());
    m_runningApps.fetch_add(1);
    m_currentUrl = url;
    trace_output(&s_tracer, 3, 1, 0, trace_string("application created: %s (type %d)\n", url.charArray(), int(type)));
    sendNotificationCommand(new NotifyAppCreatedCommand(*this, url, type));
}

// data is the add-on's record, of which words 1, 6 and 7 are read. With null data only the dialogs
// and the progress indicator go: the count, the type and the listeners are left alone.
void DavedMessageProcessor::applicationDestroyed(bool creationError, uintptr_t* data) {
    // The application's dialogs (a script's alert still open) go with it.
    if (m_mainWindow) DavedDialogWindowManager::getInstance()->closeAllDialogs(m_mainWindow);
    if (data) {
        // fetch_sub returns the old value, so 1 means the last application has gone. With two
        // running it returns 2 and the URL stays. The first test keeps the count from falling
        // below zero.
        if (m_runningApps.load() > 0 && m_runningApps.fetch_sub(1) == 1) m_currentUrl = quolt::String();
        // Must come before the type is reset further down, so that the listeners get the type of
        // the application that ended.
        sendNotificationCommand(new NotifyAppTerminatedCommand(*this, creationError, m_currentAppType.load()));
        // Set by terminateCurrentApplication(). Clearing it here lets one request give one answer,
        // written through the pointer in word 7 if there is one.
        if (m_pendingTerminate) {
            m_pendingTerminate = false;
            if (int* answer = reinterpret_cast<int*>(data[7])) *answer = 1;
        }
    }
    if (m_progressIndicator) m_progressIndicator->hideProgress();
    if (data && data[1] == 0) {
        const char* url = reinterpret_cast<const char*>(data[6]);
        if (url && std::strstr(url, ".aitx")) m_currentAppType.store(WEB_BROWSER_APP_BROADCAST);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("application destroyed (%d running)\n", m_runningApps.load()));
}

void DavedMessageProcessor::applicationDocDone(const quolt::String& text) {
    sendNotificationCommand(new NotifyAppDocDoneCommand(*this, text));
}

void DavedMessageProcessor::applicationHostChanged(const quolt::String& text) {
    sendNotificationCommand(new NotifyAppHostChangedCommand(*this, text));
}

void DavedMessageProcessor::applicationContentError(int code) {
    sendNotificationCommand(new NotifyAppContentErrorCommand(*this, code));
}

void DavedMessageProcessor::browserInitDone() {
    tellListeners([](AnyWebBrowserEventListener& l, void*) { l.notifyBrowserInitDone(); }, nullptr);
}

void DavedMessageProcessor::onNotifyPortalMode(bool on) {
    // The listeners get the address of this parameter, so they must not keep it after the call.
    tellListeners([](AnyWebBrowserEventListener& l, void* d) { l.notifyPortalMode(*static_cast<bool*>(d)); }, &on);
}

void TerminateAfterContentErrorCommand::execute() {
    m_processor.terminateCurrentApplication();
    // Has to follow the termination, which may set the flag. With it cleared,
    // applicationDestroyed() leaves the answer in word 7 unwritten for code 3.
    if (m_code == 3) m_processor.clearPendingTerminate();
}

void DavedMessageProcessor::onNotifyAppContentError(int code) {
    // This runs on the notification thread, while termination makes engine calls, so it is queued
    // for the command thread. For other application types the error is only reported.
    if (m_currentAppType.load() == WEB_BROWSER_APP_BROADCAST) sendCommand(new TerminateAfterContentErrorCommand(*this, code));
    tellListeners([](AnyWebBrowserEventListener& l, void* d) { l.notifyAppContentError(*static_cast<int*>(d)); }, &code);
}

void DavedMessageProcessor::handleProgressIndicatorAction(int action) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("progress indicator: action %d in state %d%s\n", action, m_progressState,
                                                   m_progressIndicator ? "" : " (none)"));
    if (!m_progressIndicator) return;
    // State 1 accepts only action 0 (show) and state 0 only action 1 (hide). Two shows in a row
    // from state 1 therefore call showProgress() once.
    if (m_progressState == 1 && action == 0) {
        m_progressIndicator->showProgress(0);
        m_progressState = 0;
    } else if (m_progressState == 0 && action == 1) {
        m_progressIndicator->hideProgress();
        m_progressState = 1;
    }
}

bool DavedMessageProcessor::createApplication(const quolt::String& url) {
    connectToDragonFlyServer(nullptr);
    uintptr_t* record = newRecord();
    if (!record) return false;
    record[0] = reinterpret_cast<uintptr_t>(m_hbbTvWindow);
    // The record gets its own copy of the URL, independent of the caller's string.
    record[1] = reinterpret_cast<uintptr_t>(strdup(url.charArray()));
    sendAddOnEvent(DAVED_HBBTV_EVT_CREATE_APPLICATION, record);
    m_currentAppType.store(WEB_BROWSER_APP_BROADBAND);
    return true;
}

bool DavedMessageProcessor::terminateCurrentApplication() {
    op_save_browser_data(m_engine, 7);
    // Set before the event goes out, so that applicationDestroyed() finds it even if the report
    // comes during the send. It stays false when HbbTV is disabled or suspended.
    m_pendingTerminate = m_hbbTvEnabled && !m_hbbTvSuspended;
    uintptr_t* record = newRecord();
    if (!record) return false;
    record[0] = reinterpret_cast<uintptr_t>(m_hbbTvWindow);
    return sendAddOnEvent(DAVED_HBBTV_EVT_TERMINATE_APPLICATION, record);
}

void DavedMessageProcessor::onServiceSelected(int channelId, int tunerIndex, int) {
    // A repeated report of the same channel and tuner sends nothing; a change of the tuner alone
    // counts as a new selection.
    if (channelId == m_lastChannelId && tunerIndex == m_lastTunerIndex) return;
    m_lastChannelId = channelId;
    m_lastTunerIndex = tunerIndex;
    m_channelStored = true;
    sendAddOnEvent(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
    m_aitInvalidated = false;
}

void DavedMessageProcessor::onAitUpdate(const AitSection* section, bool withData, int aitChannel) {
    if (!m_hbbTvEnabled || m_hbbTvSuspended) return;
    AnyHbbChannelInfoSource* source = m_channelInfo.load();
    if (!source) {
        // Logged once per program run, though each AIT without a source is dropped.
        static bool said = false;
        if (!said) {
            said = true;
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("no HBB_DVB channel records installed: AIT dropped\n"));
        }
        return;
    }
    // The AIT belongs to the service the hub took it on. The hub hears of a selection when it
    // begins and its tuner's lock, and may have the AIT before the broadcast client's report of
    // the change reaches this thread (at the first selection none has; at a change the stored
    // one is still the previous). Only a hub channel without a record takes the last selected
    // channel, or the current one before any selection.
    int channel = aitChannel;
    HbbChannelIds ids;
    // A result of 1 means the record was found. If aitChannel is -1 and has no record, and channel
    // 7 was selected last, the second lookup is made for 7.
    if (source->getChannelInfoByID(channel, ids) != 1)
        channel = m_channelStored ? m_lastChannelId : source->getCurrentChannel();
    if (source->getChannelInfoByID(channel, ids) != 1) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("AIT update for channel %d without its record dropped\n", channel));
        return;
    }
    uintptr_t* record = newRecord();
    if (!record) {
        terminateCurrentApplication();
        return;
    }
    void* copy = nullptr;
    if (withData && section && section->body() && section->length() > 0) {
        copy = std::malloc(section->length());
        if (!copy) {
            // The record has not been handed over yet, so it is still freed here.
            std::free(record);
            terminateCurrentApplication();
            return;
        }
        std::memcpy(copy, section->body(), section->length());
    }
    // Without a copy the record goes out unfilled as the empty AIT, and the current type stays as
    // it was.
    if (copy) {
        m_currentAppType.store(WEB_BROWSER_APP_BROADCAST);
        record[0] = reinterpret_cast<uintptr_t>(copy);
        // Three 16-bit ids lie side by side, six bytes in this order, at a byte offset into the
        // record, hence memcpy instead of word assignments.
        uint16_t triplet[3] = {ids.originalNetworkId, ids.transportStreamId, ids.serviceId};
        std::memcpy(reinterpret_cast<unsigned char*>(record) + DAVED_HBBTV_AIT_IDS, triplet, sizeof triplet);
        record[3] = 1;
        // The channel whose record supplied the ids, which may be the fallback and not aitChannel.
        record[4] = uintptr_t(channel);
    }
    sendAddOnEvent(DAVED_HBBTV_EVT_AIT, record);
}

bool DavedMessageProcessor::suspendHbbTv() {
    if (m_hbbTvSuspended) return true;
    // Set before the termination, which then leaves m_pendingTerminate false. From here on
    // onAitUpdate() drops its sections, so the empty AIT is sent directly.
    m_hbbTvSuspended = true;
    if (uintptr_t* record = newRecord()) sendAddOnEvent(DAVED_HBBTV_EVT_AIT, record);
    terminateCurrentApplication();
    return true;
}

bool DavedMessageProcessor::resumeHbbTv() {
    m_hbbTvSuspended = false;
    m_currentAppType.store(WEB_BROWSER_APP_BROADCAST);
    sendAddOnEvent(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
    m_aitInvalidated = false;
    return true;
}

void DavedMessageProcessor::setHbbTvEnabled(bool on) {
    m_hbbTvEnabled = on;
    // Switching off outside HbbTV mode takes the same path as switching on; only switching off in
    // HbbTV mode sends the empty AIT and ends the application.
    if (on || m_browserMode != BROWSER_MODE_HBBTV) {
        sendAddOnEvent(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
        m_aitInvalidated = false;
        return;
    }
    if (uintptr_t* record = newRecord()) sendAddOnEvent(DAVED_HBBTV_EVT_AIT, record);
    terminateCurrentApplication();
}

void DavedMessageProcessor::notifyBroadbandStatus(bool connected) {
    // On the command thread, as every engine call (the core only queues this command).
    if (connected) op_update_timezone(12);
    // The internet monitor reports its state again and again (every minute while not
    // connected): only a change of it ends a broadcast-related application; a repeated state
    // and the first report leave it running.
    const int state = connected ? 1 : 0;
    // For the reports connected, connected, not connected, the state goes from -1 to 1, 1 and 0,
    // and only the third counts as a change.
    const bool changed = m_broadbandState != -1 && m_broadbandState != state;
    m_broadbandState = state;
    if (changed && m_currentAppType.load() == WEB_BROWSER_APP_BROADCAST) {
        sendAddOnEvent(DAVED_HBBTV_EVT_CHANNEL_CHANGED, nullptr);
        terminateCurrentApplication();
    }
    // Sent for repeated reports too, and after any termination above.
    sendAddOnEvent(connected ? DAVED_HBBTV_EVT_BROADBAND_UP : DAVED_HBBTV_EVT_BROADBAND_DOWN, nullptr);
}

bool DavedMessageProcessor::hbbtvAitInvalidate() {
    m_aitInvalidated = true;
    m_aitCompleted = false;
    return true;
}

bool DavedMessageProcessor::hbbtvAitCompleted() {
    m_aitCompleted = true;
    return true;
}

void DavedMessageProcessor::onFileStatusChanged(int event, void* data) {
    // Only this event is checked against the open requests, and it is dropped when no handler is
    // installed. Other events pass through with data in word 0.
    if (event == DavedDsmccHandler::kFileArrivedEvent) {
        DavedDsmccHandler* handler = installedDavedDsmccHandler();
        if (handler == nullptr || handler->findRequest(data) < 0) return;
    }
    if (uintptr_t* record = newRecord()) {
        record[0] = reinterpret_cast<uintptr_t>(data);
        sendAddOnEvent(event, record);
    }
}

void DavedMessageProcessor::setTeletextApplication(unsigned orgId, unsigned appId, const quolt::String& first,
                                                   const quolt::String& second) {
    m_teletextAppId = appId;
    m_teletextFirst = first;
    m_teletextSecond = second;
    // Stored last because isTeletextAvailable() looks at this id alone, from any thread: once it
    // is non-zero the other fields are already set. Zero means no teletext application.
    m_teletextOrgId.store(orgId);
}

void DavedMessageProcessor::onStartTeletext() {
    if (!m_teletextOrgId.load() || !m_hbbTvEnabled || m_hbbTvSuspended) return;
    // Nothing is sent if either teletext address is already the current URL, which
    // applicationDestroyed() empties when the last application ends.
    if (m_teletextFirst.compare(m_currentUrl) == 0 || m_teletextSecond.compare(m_currentUrl) == 0) return;
    uintptr_t* record = newRecord();
    if (!record) return;
    record[0] = reinterpret_cast<uintptr_t>(m_hbbTvWindow);
    record[2] = m_teletextOrgId.load();
    // Only the low 16 bits are passed, in the first two bytes of word 3 (byte 24 with 8-byte
    // words): 0x1000A goes out as 0x000A.
    uint16_t appId = uint16_t(m_teletextAppId);
    std::memcpy(reinterpret_cast<unsigned char*>(record) + 3 * sizeof(uintptr_t), &appId, sizeof appId);
    sendAddOnEvent(DAVED_HBBTV_EVT_START_TELETEXT, record);
}

void DavedMessageProcessor::onStopTeletext() { terminateCurrentApplication(); }

void DavedMessageProcessor::onHistoryBack() { op_prev_page(m_mainWindow); }
