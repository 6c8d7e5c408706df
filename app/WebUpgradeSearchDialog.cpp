/*
 * Runs a software search over the network as a dialog, from a delayed start through download to
 * activation and system reset. init() arms a start timer; its message asks the framework bridge to
 * search, and the finder messages that follow move the bar, choose the text and arm the close
 * timer or activate the software. The viewer can leave earlier after confirming a question. The UI
 * thread does all this except ipSettingsUpdated(), which the publisher calls and which only posts
 * a message. m_listenLock guards the two fields shared with it, m_publisher and m_reportTarget.
 */
#include "app/WebUpgradeSearchDialog.h"

#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/UpgradeSearchDialog.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "ui_framework_src/UIWebUpdateFinderMessage.h"
#include "utilities/QuoltBuildInfo.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"

#include <cstring>
#include <string>

namespace {

QuoltTracer s_tracer("app/webupgradesearchdialog", true);

// The network report of the IP settings publisher, carried to the UI thread.
class WebUpgradeNetworkLostMessage : public UIAnyMessage {
public:
    explicit WebUpgradeNetworkLostMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    // handleMessage() switches on this type. The message carries nothing of the report itself,
    // only that it came.
    int type() const override { return WebUpgradeSearchDialog::NETWORK_LOST_MESSAGE_TYPE; }
};

// "YYYY-MM-DD-HH-MM-SS" at the end of the build identifier.
const size_t kBuildStampLength = 19;

}  // namespace

WebUpgradeSearchDialog::WebUpgradeSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : WebUpgradeSearchDialog(framework, context, app.preferences()) {}

WebUpgradeSearchDialog::WebUpgradeSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences)
    : GeneralDialog(framework, context, preferences, LAYOUT),
      m_title(framework, context),
      m_message(framework, context),
      m_progressLabel(framework, context),
      m_progress(framework, context) {}

WebUpgradeSearchDialog::~WebUpgradeSearchDialog() {
    // A dialog never opened or already destroyed is registered nowhere; this covers any other end.
    stopListening();
    // Does nothing after destroy(), which leaves both handles null.
    killTimers();
}

// Takes the pointer and clears it in one locked step, so the listener is deregistered at most once
// although both destroy() and the destructor call this. Holding m_listenLock during deregistration
// could deadlock: a report holds the publisher's lock and waits for m_listenLock, while this
// thread would hold them the other way round.
void WebUpgradeSearchDialog::stopListening() {
    AnyIPSettingsPublisher* publisher = nullptr;
    {
        // From here on a report is dropped before it becomes a message.
        std::lock_guard<std::mutex> guard(m_listenLock);
        publisher = m_publisher;
        m_publisher = nullptr;
    }
    // Not under m_listenLock: the publisher calls ipSettingsUpdated under its own lock.
    if (publisher != nullptr) publisher->deregisterListener(this);
}

UString WebUpgradeSearchDialog::searchingText(const UString& format, const char* buildId) {
    std::string id = buildId != nullptr ? buildId : "";
    std::string date, time;
    // A null or shorter identifier leaves date and time empty. The check also keeps the unsigned
    // subtraction below from wrapping round; exactly 19 characters give offset 0.
    if (id.size() >= kBuildStampLength) {
        std::string stamp = id.substr(id.size() - kBuildStampLength);
        // Offsets into "YYYY-MM-DD-HH-MM-SS": the first 10 characters are the date, and the pairs
        // at 11, 14 and 17 are joined with colons to "HH:MM:SS".
        date = stamp.substr(0, 10);
        time = stamp.substr(11, 2) + ":" + stamp.substr(14, 2) + ":" + stamp.substr(17, 2);
    }
    // The text is a template of "%s" places only: a translated text with any other "%" sequence
    // ends there instead of reading arguments that were never given.
    return format.format(UString(date.c_str()), UString(time.c_str()));
}

void WebUpgradeSearchDialog::init() {
    GeneralDialog::init();
    for (SVGTextBox* box : {&m_title, &m_message, &m_progressLabel}) {
        box->setScrollUpKey(ZAZ_KEY_NONE);
        box->setScrollDownKey(ZAZ_KEY_NONE);
    }
    // The title keeps the layout's highlight, as the over-air search shows it.
    m_message.setFocus(false);
    m_progressLabel.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    UString format;
    if (UIResourceManager* resources = m_framework.resourceManager()) resources->lookupString(SEARCHING_STRING, format);
    create(m_message, UString("messageText"), searchingText(format, getQuoltBuildId()), 3);
    create(m_progressLabel, UString("progressText"), PROGRESS_STRING, 1);
    create(m_progress, UString("progressBar"));
    if (m_progress.isCreated()) m_progress.setPercentage(0);
    m_attempts = 0;
    // The search is requested only when this timer's message reaches handleMessage(), not within
    // init(). The handle is kept so that destroy() can kill a timer not yet delivered.
    m_startTimer = m_framework.setTimer(targetHandle(), START_DELAY_MS, START_TIMER_ID);

    IVRAControlInterface* control = m_framework.uiControlInterface();
    AnyIPSettingsPublisher* publisher = control != nullptr ? control->getIPSettingsPublisher() : nullptr;
    if (publisher != nullptr) {
        {
            // Both fields are set before registering, because ipSettingsUpdated() drops a report
            // while m_publisher is null and one may arrive as soon as the listener is known. The
            // lock is released again before registerListener() for the same lock order as in
            // stopListening().
            std::lock_guard<std::mutex> guard(m_listenLock);
            m_reportTarget = targetHandle();
            m_publisher = publisher;
        }
        if (!publisher->registerListener(this)) {
            std::lock_guard<std::mutex> guard(m_listenLock);
            // A refused registration must not be undone later, so stopListening() has to find null
            // here.
            m_publisher = nullptr;
        }
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened, listening to IP settings: %s\n", publisher != nullptr ? "yes" : "no"));
}

// Reports are cut off first, so that none is posted for a dialog being taken down; then the timers
// go, then the child widgets, and the base window last.
void WebUpgradeSearchDialog::destroy() {
    stopListening();
    killTimers();
    // The casts give the list one pointer type, as the progress bar is of another class than the
    // text boxes.
    for (SVGWindow* w : {static_cast<SVGWindow*>(&m_title), static_cast<SVGWindow*>(&m_message), static_cast<SVGWindow*>(&m_progressLabel),
                         static_cast<SVGWindow*>(&m_progress)}) {
        if (w->isCreated()) w->destroy();
    }
    GeneralDialog::destroy();
}

bool WebUpgradeSearchDialog::isListeningToIPSettings() const {
    // Needs the lock even for a read, since the publisher's thread uses the same mutex and
    // pointer.
    std::lock_guard<std::mutex> guard(m_listenLock);
    return m_publisher != nullptr;
}

void WebUpgradeSearchDialog::ipSettingsUpdated(const IPParams& params) {
    // Only status 0 is treated as a lost network; reports with another status are ignored.
    if (params.status != 0) return;
    std::lock_guard<std::mutex> guard(m_listenLock);
    // Null means that stopListening() has begun or registration failed. The test and the post
    // share one lock hold, so once stopListening() has cleared the pointer no further message can
    // be posted.
    if (m_publisher == nullptr) return;
    // The widgets belong to the UI thread: the text changes when the message arrives there. Not
    // blocking, so that the publisher's thread never waits on the UI queue under its lock.
    m_framework.postMessage(new WebUpgradeNetworkLostMessage(m_reportTarget), false);
}

bool WebUpgradeSearchDialog::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIKeyPressMessage::MessageType:
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        case AppKeys::EXIT:
        case AppKeys::MENU:
            exit();
            break;
        case AppKeys::POWER:
            onStandbyKey();
            break;
        default:
            // Every other key, volume and mute too, is swallowed while the search runs.
            break;
        }
        return true;
    case UIWebUpdateFinderMessage::MessageType:
        onUpdateFinderMessage(static_cast<const UIWebUpdateFinderMessage&>(message));
        return true;
    case UITimerMessage::MessageType: {
        const UITimerMessage& timer = static_cast<const UITimerMessage&>(message);
        if (timer.id() == START_TIMER_ID) {
            // A delivered timer is gone from the framework's list.
            if (timer.timerHandle() == m_startTimer) m_startTimer = nullptr;
            onStartTimer();
            return true;
        }
        if (timer.id() == CLOSE_TIMER_ID) {
            if (timer.timerHandle() == m_closeTimer) m_closeTimer = nullptr;
            endDialog(SEARCH_ENDED);
            return true;
        }
        // Leaves the outer switch, so a timer with any other id still reaches GeneralDialog.
        break;
    }
    case NETWORK_LOST_MESSAGE_TYPE:
        onNetworkLost();
        return true;
    default:
        break;
    }
    return GeneralDialog::handleMessage(message);
}

// Asks for the search up to START_ATTEMPTS times and returns at the first acceptance; from then on
// the finder messages drive the dialog. A missing bridge counts as a refusal at each attempt. When
// none succeeds, the dialog ends with the same result as after the close timer, so the caller
// cannot tell the two apart.
void WebUpgradeSearchDialog::onStartTimer() {
    UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface();
    for (int attempt = 1; attempt <= START_ATTEMPTS; ++attempt) {
        ++m_attempts;
        if (bridge != nullptr && bridge->searchForWebUpdate(targetHandle())) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("search started (attempt %d)\n", attempt));
            return;
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("search refused (attempt %d)\n", attempt));
        // A refusal stops a search still running, so that a later attempt can start. The UI
        // thread waits; keys wait in the queue meanwhile.
        StepClock& clock = StepClock::instance();
        clock.sleepUntil(clock.now() + START_RETRY_MS);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("search not started\n"));
    endDialog(SEARCH_ENDED);
}

void WebUpgradeSearchDialog::onUpdateFinderMessage(const UIWebUpdateFinderMessage& message) {
    int percentage = message.progressPercentage();
    // The limit matters before the cast to unsigned, where -1 would become a huge value: -1 gives
    // 0 and 130 gives 100. The limited value also decides the cases below.
    percentage = percentage < 0 ? 0 : (percentage > 100 ? 100 : percentage);
    if (m_progress.isCreated()) m_progress.setPercentage(unsigned(percentage));
    switch (message.state()) {
    case UIWebUpdateFinderMessage::FINDING:
        // Below 100 the search is still going and only the bar moves. Reaching 100 in this state
        // means that nothing was found to load, and the server check then picks between the two
        // closing texts.
        if (percentage < 100) break;
        {
            IVRAControlInterface* control = m_framework.uiControlInterface();
            bool serverAnswered = control != nullptr && control->isAnyWebUpdateServerAvailable();
            setMessage(serverAnswered ? NO_NEW_SOFTWARE_STRING : NO_RESPONSE_STRING);
            trace_output(&s_tracer, 3, 1, 0, trace_string("search ended: %s\n", serverAnswered ? "no new software" : "no response"));
        }
        armCloseTimer();
        break;
    case UIWebUpdateFinderMessage::LOADING:
        // 99 still reads as downloading, 100 as loaded. The dialog stays open here, since the
        // outcome comes with a later state.
        setMessage(percentage < 100 ? DOWNLOADING_STRING : LOADED_STRING);
        if (m_progressLabel.isCreated()) m_progressLabel.setText(DOWNLOAD_PROGRESS_STRING);
        break;
    case UIWebUpdateFinderMessage::COMPLETE:
        setMessage(DOWNLOADED_STRING);
        // Draws the new text now, because the next call opens a modal prompt and may then reset
        // the system before control returns to the message loop.
        m_framework.updateDisplay();
        activateAndReset();
        break;
    // Both failures show the viewer the same text; only the trace tells them apart by state
    // number.
    case UIWebUpdateFinderMessage::AUTHENTICATION_ERROR:
    case UIWebUpdateFinderMessage::WRITE_ERROR:
        setMessage(LOAD_FAILED_STRING);
        trace_output(&s_tracer, 3, 1, 0, trace_string("load failed (state %d)\n", int(message.state())));
        armCloseTimer();
        break;
    default:
        break;
    }
}

// The order is fixed: the viewer acknowledges the restart, the new software is activated, and only
// a successful activation leads to the reset. A missing control interface is handled as a failed
// activation, which shows the failure text and lets the close timer end the dialog.
void WebUpgradeSearchDialog::activateAndReset() {
    showUpdateOk();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr || !control->activateWebUpdate()) {
        // Resetting now would start the old software as if the upgrade had succeeded.
        trace_output(&s_tracer, 3, 1, 0, trace_string("activation failed\n"));
        setMessage(LOAD_FAILED_STRING);
        armCloseTimer();
        return;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("new software activated, resetting\n"));
    control->systemReset();
    trace_output(&s_tracer, 3, 1, 0, trace_string("reset did not happen\n"));
}

// Blocks in the prompt's own modal loop and returns only once doModal() gives something other than
// 0.
void WebUpgradeSearchDialog::showUpdateOk() {
    AutoMessagePrompt prompt(m_framework, m_context, REBOOT_NOTICE_STRING, AutoMessagePrompt::OK_MESSAGE, nullptr);
    // Only "OK" goes on; "exit" shows the notice again. A prompt that cannot be shown (or a UI
    // that is ending) does not hold the activation.
    while (prompt.doModal() == 0) {
    }
}

// True only for the first button; every other way of leaving the prompt counts as "no". The search
// is not stopped while the question is open, as the callers stop it only after a "yes".
bool WebUpgradeSearchDialog::askCancel() {
    AutoMessagePrompt prompt(m_framework, m_context, CANCEL_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
    trace_output(&s_tracer, 3, 1, 0, trace_string("asks: %s\n", prompt.text().isEmpty() ? "" : prompt.text().charArray()));
    return prompt.doModal() == AutoMessagePrompt::FIRST_BUTTON;
}

void WebUpgradeSearchDialog::exit() {
    if (!askCancel()) return;
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->stopSearchForWebUpdate();
    trace_output(&s_tracer, 3, 1, 0, trace_string("cancelled\n"));
    endDialog(CANCELLED);
}

// Leaves like exit(), but with its own result and with the power key handed on. The key must be
// queued anew because handleMessage() reports the original as handled; at the front of the queue
// it comes before keys already waiting.
void WebUpgradeSearchDialog::onStandbyKey() {
    if (!askCancel()) return;
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->stopSearchForWebUpdate();
    m_framework.pushFrontMessage(new UIKeyPressMessage(AppKeys::POWER));
    trace_output(&s_tracer, 3, 1, 0, trace_string("left for standby\n"));
    endDialog(LEFT_FOR_STANDBY);
}

void WebUpgradeSearchDialog::onNetworkLost() {
    // The report was queued from another thread, so it may be delivered when the dialog is not
    // running.
    if (!isRunning()) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("network lost\n"));
    // Only the text changes: neither the search nor a timer is touched, and a later finder message
    // may replace the text.
    setMessage(NO_RESPONSE_STRING);
}

// Looks the text up through UpgradeSearchDialog, so both searches share one lookup. Without a
// message box it does nothing, and the trace line is left out too.
void WebUpgradeSearchDialog::setMessage(int stringId) {
    if (!m_message.isCreated()) return;
    UString text = UpgradeSearchDialog::messageString(m_framework, stringId);
    m_message.setText(text);
    trace_output(&s_tracer, 3, 1, 0, trace_string("message: %s\n", UpgradeSearchDialog::consoleText(text).c_str()));
}

void WebUpgradeSearchDialog::armCloseTimer() {
    // Replaces a close timer already pending, so a second closing message gets the full
    // CLOSE_DELAY_MS and at most one such timer is armed.
    if (m_closeTimer != nullptr) m_framework.killTimer(m_closeTimer);
    m_closeTimer = m_framework.setTimer(targetHandle(), CLOSE_DELAY_MS, CLOSE_TIMER_ID);
}

void WebUpgradeSearchDialog::killTimers() {
    // Goes through the addresses of the handles so that the members themselves become null, which
    // makes repeated calls harmless.
    for (UITimerHandle** timer : {&m_startTimer, &m_closeTimer}) {
        if (*timer != nullptr) m_framework.killTimer(*timer);
        *timer = nullptr;
    }
}
