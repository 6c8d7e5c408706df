/*
 * Gives the dialogs derived from it common handling of power, volume and mute, and leaves other
 * messages to the base class. Volume and mute act on the preferences while the dialog stays open;
 * power ends it. A derived class that wants one of these keys for itself must take it before
 * calling this handleMessage().
 */
#include "app/GeneralDialog.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

GeneralDialog::GeneralDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, int layout)
    : SVGWidgetDialog(framework, context, layout), m_preferences(preferences) {}

GeneralDialog::~GeneralDialog() {}

void GeneralDialog::init() {
    SVGWidgetDialog::init();
    // Holding a volume key changes the volume step by step.
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->setKeyRepeatOn(AppKeys::VOLUME_UP);
        control->setKeyRepeatOn(AppKeys::VOLUME_DOWN);
    }
}

void GeneralDialog::destroy() { SVGWidgetDialog::destroy(); }

bool GeneralDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        // The cast is valid because the message type was tested just before.
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (key.key()) {
        case AppKeys::POWER:
            onStandby(key);
            return true;
        case AppKeys::VOLUME_UP:
        case AppKeys::VOLUME_DOWN:
            onVolumeChanged(key);
            return true;
        case AppKeys::MUTE:
            onMute();
            return true;
        default:
            break;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}

// The key being handled is consumed, since handleMessage() returns true for it, so a new message
// with the same key goes to the front of the queue. STANDBY_RESULT tells the caller of the dialog
// why it ended.
void GeneralDialog::onStandby(const UIKeyPressMessage& key) {
    endDialog(STANDBY_RESULT);
    // The dialogs below see the key next and pass it on towards standby.
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
}

void GeneralDialog::onVolumeChanged(const UIKeyPressMessage& key) {
    if (key.key() == AppKeys::VOLUME_UP) {
        m_preferences.increaseVolume();
    } else {
        m_preferences.decreaseVolume();
    }
}

void GeneralDialog::onMute() { m_preferences.toggleMute(); }
