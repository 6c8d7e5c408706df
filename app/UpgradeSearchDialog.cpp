#include "app/UpgradeSearchDialog.h"

#include "app/AnyUpgradeHost.h"
#include "app/AppKeys.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "ui_framework_src/UIUpdateFinderMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/UpgradeSearchDialog", true);

const int kSearchTitleString = 454;
const int kSearchingString = 611;
const int kSearchProgressString = 167;
const int kNoSignalString = 532;
const int kNothingFoundString = 351;
const int kLoadFailedString = 1114;
const int kDownloadingString = 242;
const int kDownloadProgressString = 524;
const int kLoadedString = 871;
const int kDownloadedString = 237;
const int kSearchTuner = 0;

}  // namespace

UString UpgradeSearchDialog::messageString(UIFramework& framework, int stringId) {
    UString text;
    if (UIResourceManager* resources = framework.resourceManager()) resources->lookupString(stringId, text);
    text.replace(UString("\n\r"), UString("\r"));
    return text;
}

std::string UpgradeSearchDialog::consoleText(const UString& text) {
    std::string line = text.isEmpty() ? std::string() : std::string(text.charArray());
    for (char& c : line) {
        if (c == '\r') c = '\n';
    }
    return line;
}

UpgradeSearchDialog::UpgradeSearchDialog(UIFramework& framework, SVGContext& context, AnyUpgradeHost& host, bool owned)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_host(&host),
      m_ownedHost(owned ? &host : nullptr),
      m_title(framework, context),
      m_message(framework, context),
      m_progressText(framework, context),
      m_progressBar(framework, context),
      m_startTimer(framework, START_TIMER_ID),
      m_closeTimer(framework, CLOSE_TIMER_ID) {}

UpgradeSearchDialog::~UpgradeSearchDialog() {}

void UpgradeSearchDialog::init() {
    SVGWidgetDialog::init();
    m_row = 0;
    create(m_title, "dialogTitle", kSearchTitleString, 1);
    // "Searching for new software..." and, below it, the running build.
    UString searching = messageString(m_framework, kSearchingString);
    searching.append("\r(");
    searching.append(m_host->buildIdentifier());
    searching.append(")");
    m_message.setFocus(false);
    create(m_message, "messageText", searching, 3);
    m_progressText.setFocus(false);
    create(m_progressText, "progressText", kSearchProgressString, 1);
    create(m_progressBar, "progressBar");
    if (m_progressBar.isCreated()) m_progressBar.setPercentage(0);
    AnyTunerManager* tuners = m_host->tunerManager();
    if (tuners != nullptr && tuners->isRecordingForTimeshift()) tuners->requestReviewBufferRecordStop(COMPLETION_NOTHING);
    m_startTimer.start(targetHandle(), START_PERIOD_MS);
}

void UpgradeSearchDialog::destroy() {
    m_startTimer.stop();
    m_closeTimer.stop();
    if (m_progressBar.isCreated()) m_progressBar.destroy();
    for (SVGTextBox* box : {&m_progressText, &m_message, &m_title}) {
        if (box->isCreated()) box->destroy();
    }
    SVGWidgetDialog::destroy();
}

UString UpgradeSearchDialog::messageText() const { return m_message.getText(); }

UString UpgradeSearchDialog::progressLabel() const { return m_progressText.getText(); }

bool UpgradeSearchDialog::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIKeyPressMessage::MessageType: {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (key.key()) {
        case AppKeys::EXIT: return exit(key);
        case AppKeys::MENU:
        case AppKeys::PREVIOUS:
        case AppKeys::BACK: return prev();
        case AppKeys::POWER: return onStandbyKey(key);
        default: return true;  // every other key is swallowed while the search runs
        }
    }
    case UIUpdateFinderMessage::MessageType:
        onUpdateFinderMessage(static_cast<const UIUpdateFinderMessage&>(message));
        return true;
    case UITimerMessage::MessageType:
        if (m_startTimer.fired(message)) {
            onStartTimer();
            return true;
        }
        if (m_closeTimer.fired(message)) {
            endDialog(RESULT_DONE);
            return true;
        }
        return SVGWidgetDialog::handleMessage(message);
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

bool UpgradeSearchDialog::prev() {
    m_host->stopSearchForUpdate();
    endDialog(RESULT_DONE);
    return true;
}

bool UpgradeSearchDialog::exit(const UIKeyPressMessage& key) {
    prev();
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool UpgradeSearchDialog::onStandbyKey(const UIKeyPressMessage& key) {
    m_host->stopSearchForUpdate();
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    endDialog(RESULT_STANDBY);
    return true;
}

void UpgradeSearchDialog::onStartTimer() {
    AnyTunerManager* tuners = m_host->tunerManager();
    if (tuners != nullptr && tuners->isRecordingForTimeshift()) {
        m_startTimer.start(targetHandle(), START_PERIOD_MS);
        return;
    }
    if (tuners == nullptr || tuners->getPrimaryVideoTunerId() != kSearchTuner || !tuners->isServiceSelectedOnTuner(kSearchTuner)) {
        m_loadFailed = false;
        m_noSignalCount = 0;
        m_searchStarted = m_host->searchForUpdate(targetHandle(), kSearchTuner, false);
        trace_output(&s_tracer, 3, 1, 0, trace_string("search %s\n", m_searchStarted ? "started" : "not started"));
        if (!m_searchStarted) endDialog(RESULT_DONE);
        return;
    }
    // The search runs on tuner 0: the service there goes first, the search starts at a later tick.
    tuners->requestServiceDeselect(kSearchTuner, COMPLETION_NOTHING);
    m_startTimer.start(targetHandle(), START_PERIOD_MS);
}

void UpgradeSearchDialog::setMessage(int stringId) {
    UString text = messageString(m_framework, stringId);
    trace_output(&s_tracer, 3, 1, 0, trace_string("message: %s\n", consoleText(text).c_str()));
    if (m_message.isCreated()) m_message.setText(text);
}

void UpgradeSearchDialog::armClose() { m_closeTimer.start(targetHandle(), CLOSE_PERIOD_MS); }

void UpgradeSearchDialog::onUpdateFinderMessage(const UIUpdateFinderMessage& message) {
    unsigned level = 0;
    if (m_host->signalLevel(kSearchTuner, level)) {
        if (level != 0) {
            m_noSignalCount = 0;
        } else {
            ++m_noSignalCount;
            if (m_noSignalCount >= NO_SIGNAL_WARNING_COUNT) setMessage(kNoSignalString);
            if (m_noSignalCount >= NO_SIGNAL_CANCEL_COUNT) m_framework.pushFrontMessage(new UIKeyPressMessage(AppKeys::MENU));
        }
    }
    int percentage = message.progressPercentage();
    if (percentage < 0) percentage = 0;
    if (percentage > 100) percentage = 100;
    m_percentage = percentage;
    if (m_progressBar.isCreated()) m_progressBar.setPercentage(unsigned(percentage));
    switch (message.state()) {
    case UIUpdateFinderMessage::FINDING:
        if (percentage == 100) {
            setMessage(m_loadFailed ? kLoadFailedString : kNothingFoundString);
            armClose();
        }
        break;
    case UIUpdateFinderMessage::LOADING:
        if (m_noSignalCount == 0) {
            setMessage(kDownloadingString);
            if (m_progressText.isCreated()) m_progressText.setText(kDownloadProgressString);
        }
        if (percentage == 100) setMessage(kLoadedString);
        break;
    case UIUpdateFinderMessage::COMPLETE: onComplete(); break;
    case UIUpdateFinderMessage::AUTHENTICATION_ERROR:
    case UIUpdateFinderMessage::WRITE_ERROR:
        if (percentage == 100) {
            setMessage(kLoadFailedString);
            armClose();
        } else {
            m_loadFailed = true;
        }
        break;
    default: break;
    }
}

void UpgradeSearchDialog::onComplete() {
    setMessage(kDownloadedString);
    m_framework.updateDisplay();
    // Resetting after a refused activation would only start the old software again and let the
    // viewer believe the upgrade had worked: the failure is shown and the dialog closes instead.
    if (!m_host->activateUpdate()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("activation refused\n"));
        setMessage(kLoadFailedString);
        armClose();
        return;
    }
    m_host->systemReset();
}
