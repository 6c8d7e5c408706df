#include "app/StatusIconOverlay.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "app/VolumeDialog.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

StatusIconOverlay::StatusIconOverlay(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyStatusIconOwner* owner)
    : UIMessageTarget(framework), m_context(context), m_preferences(preferences), m_owner(owner), m_dialog(framework, context) {
    enableTargetSlot();
}

StatusIconOverlay::~StatusIconOverlay() {
    stopTimer();
    m_dialog.destroy();
}

void StatusIconOverlay::showStatusIcon(int imageId, bool autoHide, bool) {
    if (m_owner != nullptr && m_owner->isArchiving()) return;
    stopTimer();
    m_dialog.show(imageId);
    if (autoHide) m_timer = m_framework.setTimer(targetHandle(), AUTO_HIDE_MS, AUTO_HIDE_TIMER_ID);
}

void StatusIconOverlay::hideStatusIcon() {
    stopTimer();
    m_dialog.hide();
}

void StatusIconOverlay::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

bool StatusIconOverlay::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == AUTO_HIDE_TIMER_ID) {
        // The one-shot timer has fired: its handle is the framework's to free.
        m_timer = nullptr;
        m_dialog.hide();
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}

bool StatusIconOverlay::handleKeyPress(const UIKeyPressMessage& key) {
    ZAZ_keypressId k = key.key();
    if (k == AppKeys::MUTE) {
        m_preferences.toggleMute();
        if (m_preferences.isMuted()) showStatusIcon(MUTE_ON_IMAGE, false, true);
        else showStatusIcon(MUTE_OFF_IMAGE, true, true);
        return true;
    }
    if (k != AppKeys::VOLUME_UP && k != AppKeys::VOLUME_DOWN) return false;
    hideStatusIcon();
    VolumeDialog volume(m_framework, m_context, m_preferences, k);
    m_volume = &volume;
    volume.doModal();
    m_volume = nullptr;
    if (m_preferences.isMuted()) showStatusIcon(MUTE_ON_IMAGE, false, true);
    return true;
}
