/*
 * Shows a channel scan in progress: the channels found, a progress bar, an animation and a wait
 * text, with keys to cancel. The state (m_lines, m_shown, m_percentage, m_scanning) is kept apart
 * from the widgets, so it may change before they exist; init() builds them from it and later calls
 * update those already created. handleMessage() is the way in for animation ticks, scan messages
 * and keys. The animation is a chain of one-shot timers in which each step arms the next while
 * m_scanning holds.
 */
#include "app/AutoSearchDialog.h"

#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"

#include <string>

namespace {
// The animation's images, shown one after the other.
const int kSearchAnimationImages[AutoSearchDialog::ANIMATION_STEPS] = {182, 181, 180, 220};
}  // namespace

// A lines value of zero or less falls back to FOUND_LINES, so the batch size is positive.
AutoSearchDialog::AutoSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList, int lines)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_serviceList(serviceList),
      m_batch(lines > 0 ? lines : int(FOUND_LINES)),
      m_found(framework, context, false),
      m_message(framework, context),
      m_wait(framework, context),
      m_progress(framework, context),
      m_percentLow(framework, context),
      m_percentHigh(framework, context),
      m_animation{{framework, context}, {framework, context}, {framework, context}, {framework, context}} {}

// A timer still pending would otherwise fire for a dialog that is gone.
AutoSearchDialog::~AutoSearchDialog() { stopAnimation(); }

void AutoSearchDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(WAIT_STRING, m_waitText);
    const RectangleDescription* list = place(UString("foundList"));
    if (list != nullptr) {
        m_found.create(0, list->rect, this);
        // Only the lines already counted as shown go in. Those held back are appended later from
        // m_shown on, so adding them here would list them twice.
        for (int i = 0; i < m_shown; ++i) m_found.appendItem(i, m_lines[size_t(i)]);
    }
    for (SVGTextBox* label : {&m_message, &m_wait, &m_percentLow, &m_percentHigh}) {
        label->setFocus(false);
        // The labels get no scroll keys: up and down move the found list, see onKeyPress().
        label->setScrollUpKey(ZAZ_KEY_NONE);
        label->setScrollDownKey(ZAZ_KEY_NONE);
    }
    create(m_message, UString("channelSearchedLabel"), SEARCH_MESSAGE_STRING, 1);
    create(m_wait, UString("waitLabel"), m_scanning ? m_waitText : UString(""), 1);
    create(m_progress, UString("progressBar"));
    if (m_progress.isCreated()) m_progress.setPercentage(unsigned(m_percentage));
    create(m_percentLow, UString("progress_percent_0"), PERCENT_0_STRING, 1);
    create(m_percentHigh, UString("progress_percent_100"), PERCENT_100_STRING, 1);
    for (int i = 0; i < ANIMATION_STEPS; ++i) {
        // All the images share one place, so each starts hidden and showAnimationStep() reveals a
        // single one.
        create(m_animation[i], UString("animationIcon"), kSearchAnimationImages[i]);
        if (m_animation[i].isCreated()) m_animation[i].setVisible(false);
    }
    if (SVGHelpBar* bar = getHelpBar()) {
        if (bar->isCreated()) {
            bar->setPane(0, HELP_MENU_IMAGE, HELP_CANCEL_STRING, 1);
            bar->update();
        }
    }
    // scanStarted() starts no animation before the dialog is created, so a scan already under way
    // gets its first step here. The null check keeps a second timer chain from starting.
    if (m_scanning && m_animationTimer == nullptr) showAnimationStep();
}

// Takes down the widgets but keeps the lines, percentage and scan state, so a later init() can
// show them again.
void AutoSearchDialog::destroy() {
    stopAnimation();
    if (m_found.isCreated()) m_found.destroy();
    for (SVGWindow* w : {static_cast<SVGWindow*>(&m_message), static_cast<SVGWindow*>(&m_wait), static_cast<SVGWindow*>(&m_progress),
                         static_cast<SVGWindow*>(&m_percentLow), static_cast<SVGWindow*>(&m_percentHigh)}) {
        if (w->isCreated()) w->destroy();
    }
    for (SVGImage& image : m_animation) {
        if (image.isCreated()) image.destroy();
    }
    SVGFullScreenDialog::destroy();
}

void AutoSearchDialog::appendFoundChannel(const UString& line) {
    m_lines.push_back(line);
    int collected = int(m_lines.size()) - m_shown;
    if (m_shown < m_batch || collected >= m_batch) showCollectedLines();
}

void AutoSearchDialog::showCollectedLines() {
    int total = int(m_lines.size());
    if (m_found.isCreated()) {
        for (int i = m_shown; i < total; ++i) m_found.appendItem(i, m_lines[size_t(i)]);
        if (m_autoScroll && total > 0) m_found.setSelectedItem(total - 1);
    }
    // Moves on even when the list widget does not exist yet; init() then appends these lines
    // itself.
    m_shown = total;
}

// Leaves the lines and the percentage alone, so a further scan adds to the same list.
void AutoSearchDialog::scanStarted() {
    m_scanning = true;
    m_animationStep = 0;
    if (isCreated() && m_animationTimer == nullptr) showAnimationStep();
}

// m_scanning goes false first, so a tick that still arrives arms no new timer.
void AutoSearchDialog::scanStopped() {
    m_scanning = false;
    stopAnimation();
    // What was collected but not shown yet shows now that nothing more comes.
    if (m_shown < int(m_lines.size())) showCollectedLines();
    if (m_wait.isCreated()) m_wait.setText(UString(""));
}

// Shows the current step and arms the timer for the next. Call it only with no timer pending: the
// handle is overwritten, and the earlier timer could no longer be killed.
void AutoSearchDialog::showAnimationStep() {
    // The wait text, and of the animation's images only the step's.
    if (m_wait.isCreated() && !(m_wait.getText() == m_waitText)) m_wait.setText(m_waitText);
    for (int i = 0; i < ANIMATION_STEPS; ++i) {
        if (m_animation[i].isCreated() && m_animation[i].isVisible() != (i == m_animationStep)) m_animation[i].setVisible(i == m_animationStep);
    }
    m_animationTimer = m_framework.setTimer(targetHandle(), ANIMATION_PERIOD_MS, ANIMATION_TIMER_ID);
}

void AutoSearchDialog::stopAnimation() {
    if (m_animationTimer != nullptr) m_framework.killTimer(m_animationTimer);
    m_animationTimer = nullptr;
    for (SVGImage& image : m_animation) {
        if (image.isCreated() && image.isVisible()) image.setVisible(false);
    }
}

// Gives 0 when no image shows, as before the first step or after stopAnimation().
int AutoSearchDialog::visibleAnimationImage() const {
    for (int i = 0; i < ANIMATION_STEPS; ++i) {
        if (m_animation[i].isCreated() && m_animation[i].isVisible()) return kSearchAnimationImages[i];
    }
    return 0;
}

// Clamped before the conversion to unsigned, where a negative value would turn huge: -5 becomes 0
// and 130 becomes 100. The value is kept for a progress bar created later.
void AutoSearchDialog::setSearchPercentage(int percentage) {
    m_percentage = percentage < 0 ? 0 : (percentage > 100 ? 100 : percentage);
    if (m_progress.isCreated()) m_progress.setPercentage(unsigned(m_percentage));
}

// Unlike the percentage, the text is not kept: before the label exists it is dropped, and init()
// puts SEARCH_MESSAGE_STRING there.
void AutoSearchDialog::setSearchMessage(const UString& text) {
    if (m_message.isCreated()) m_message.setText(text);
}

void AutoSearchDialog::allScansDone() { m_serviceList.performPostScanOperations(true, getPreferences().scanEncrypted()); }

// Blocks in the prompt's modal loop. Only "Yes" counts as consent; "No" (2) and leaving with
// "exit" (0) both let the scan go on.
bool AutoSearchDialog::confirmCancel() {
    AutoMessagePrompt prompt(m_framework, m_context, CANCEL_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
    return prompt.doModal() == AutoMessagePrompt::FIRST_BUTTON;
}

// Without a scan, power ends the dialog with 0 and skips the post-scan work, while the other keys
// do that work and end with 1. During a scan a confirmed cancel only asks the control to stop;
// this method does not close the dialog then.
bool AutoSearchDialog::onCancelKey(bool power) {
    if (!m_scanning) {
        if (power) {
            endDialog(0);
        } else {
            allScansDone();
            endDialog(1);
        }
        return true;
    }
    if (!confirmCancel()) return true;
    // The scan may have ended while the question was up.
    if (power) m_cancelledByPower = true;
    UIFrameworkControlInterface* control = m_framework.uiFrameworkControlInterface();
    if (m_scanning && control != nullptr) control->stopRFChannelScan();
    return true;
}

bool AutoSearchDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == ANIMATION_TIMER_ID) {
        // The one-shot timer fired: its handle is the framework's to free.
        m_animationTimer = nullptr;
        if (m_scanning) {
            // Wraps from the last image to the first: 182, 181, 180, 220, then 182 again.
            m_animationStep = (m_animationStep + 1) % ANIMATION_STEPS;
            showAnimationStep();
        }
        return true;
    }
    if (message.type() == UIChannelScanMessage::MessageType) return onChannelScanMessage(static_cast<const UIChannelScanMessage&>(message));
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        case AppKeys::MENU:
        case AppKeys::EXIT:
            return onCancelKey(false);
        case AppKeys::POWER:
            return onCancelKey(true);
        // These keys are consumed with or without a scan, so the base dialog does not get them.
        case AppKeys::EPG:
        case AppKeys::MHEG_EPG:
        case AppKeys::TIMERS:
        case AppKeys::PLAYLIST:
            return true;
        case AppKeys::PREVIOUS:
            // Held back only during a scan; otherwise the base class handles it.
            if (m_scanning) return true;
            break;
        case AppKeys::UP:
        case AppKeys::DOWN:
            // Sent straight to the found list's handling, ahead of the base class.
            return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
        default:
            break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

bool AutoSearchDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (key.key() == AppKeys::UP || key.key() == AppKeys::DOWN) {
        // Once the user moves through the list, new lines no longer pull the selection to the end.
        m_autoScroll = false;
        if (m_found.isCreated()) {
            if (key.key() == AppKeys::UP) {
                m_found.onUpKey();
            } else {
                m_found.onDownKey();
            }
        }
    }
    return true;
}
