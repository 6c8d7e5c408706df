/*
 * Runs a modal wait over a browse that the caller has already started in the navigator. init hides
 * the box and starts a timer, and the box appears only if the timer message arrives before the
 * answer. handleMessage hands browse answers to the navigator, which reports failure through the
 * caller's flag, so both the flag and the navigator must outlive the dialog. Abandoning the wait
 * does not cancel the request here: the caller has to do that when the result is not COMPLETED.
 */
#include "app/mediabrowser/MBNavigatingDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "ui_framework_src/UIDlnaBrowseMessage.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/mbnavigatingdialog", true);
enum : int { WAIT_STRING = 719, CANCEL_STRING = 264, STOP_IMAGE = 123, STOP_KEY = 533 };
}  // namespace

MBNavigatingDialog::MBNavigatingDialog(UIFramework& framework, SVGContext& context, MBFolderNavigator& navigator, bool* failed)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_message(framework, context),
      m_cancel(framework, context),
      m_keyIcon(framework, context),
      m_navigator(navigator),
      m_failed(failed),
      m_timer(framework, TIMER_ID) {}

MBNavigatingDialog::~MBNavigatingDialog() {}

bool MBNavigatingDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    // The widgets are built on the first create alone; a repeated call finds them in place.
    if (!fresh) return true;
    DialogTextPlace::create(*this, m_message, "message", 2, WAIT_STRING);
    SVGWidgetDialog::create(m_keyIcon, UString("keyIcon"), STOP_IMAGE);
    DialogTextPlace::create(*this, m_cancel, "cancelText", 5, CANCEL_STRING);
    return true;
}

void MBNavigatingDialog::init() {
    setVisible(false);
    m_timer.start(targetHandle(), SHOW_DELAY_MS);
}

void MBNavigatingDialog::destroy() {
    m_timer.stop();
    m_message.destroy();
    m_cancel.destroy();
    m_keyIcon.destroy();
    SVGDialog::destroy();
}

bool MBNavigatingDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (key.key() == AppKeys::POWER) {
        endDialog(ABANDONED);
        // Placed at the front of the queue, the key is the next message read once this dialog is
        // ending.
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
        return true;
    }
    if (key.key() == ZAZ_keypressId(STOP_KEY)) {
        endDialog(ABANDONED);
        return true;
    }
    return SVGDialog::onKeyPress(key);
}

bool MBNavigatingDialog::handleMessage(const UIAnyMessage& message) {
    if (m_timer.fired(message)) {
        m_shown = true;
        setVisible(true);
        return true;
    }
    if (message.type() == UIDlnaBrowseMessage::MessageType) {
        if (m_navigator.asyncBrowseComplete(static_cast<const UIDlnaBrowseMessage&>(message).request(), m_failed)) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("browse answered%s\n", m_shown ? " after the wait box showed" : ""));
            endDialog(COMPLETED);
        }
        // An answer to some other request is used up here and the wait goes on.
        return true;
    }
    if (message.type() == UIDlnaDiscoveryMessage::MessageType && message.id() == UIDlnaDiscoveryMessage::DEVICE_REMOVED) {
        // The server may be the one browsed now or the one being entered.
        if (m_navigator.isDeviceRemoved() || m_navigator.isAsyncNavigationDeviceRemoved()) {
            endDialog(ABANDONED);
            m_framework.pushFrontMessage(new UIDlnaDiscoveryMessage(UIDlnaDiscoveryMessage::DEVICE_REMOVED));
            return true;
        }
        return false;
    }
    return SVGDialog::handleMessage(message);
}
