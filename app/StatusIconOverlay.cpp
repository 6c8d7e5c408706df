/*
 * Keeps a single icon in step with the mute state while keys, a timer and covering screens come
 * and go. The mute key changes the preference first, and the icon is then chosen from the state
 * read back. Showing, hiding and the timeout all act on the same dialog and timer.
 */
#include "app/StatusIconOverlay.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "app/VolumeDialog.h"
#include "ui_framework_src/UIKeyPressMessage.h"

StatusIconOverlay::StatusIconOverlay(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyStatusIconOwner* owner)
    : UIMessageTarget(framework), m_context(context), m_preferences(preferences), m_owner(owner), m_dialog(framework, context), m_timer(framework, AUTO_HIDE_TIMER_ID) {
    enableTargetSlot();
}

StatusIconOverlay::~StatusIconOverlay() {
    m_timer.stop();
    m_dialog.destroy();
}

void StatusIconOverlay::showStatusIcon(int imageId, bool autoHide, bool) {
    if (m_owner != nullptr && m_owner->isArchiving()) return;
    if (m_covered) return;
    // A timeout left from an earlier icon would otherwise take down the new one, such as a lasting
    // mute icon shown within 3000 ms of the unmute icon.
    m_timer.stop();
    m_dialog.show(imageId);
    if (autoHide) m_timer.start(targetHandle(), AUTO_HIDE_MS);
}

void StatusIconOverlay::hideStatusIcon() {
    m_timer.stop();
    m_dialog.hide();
}

void StatusIconOverlay::setCovered(bool covered) {
    if (covered == m_covered) return;
    // Set before the calls below, because showStatusIcon() returns early while m_covered is true.
    m_covered = covered;
    if (covered) hideStatusIcon();
    else if (m_preferences.isMuted()) showStatusIcon(MUTE_ON_IMAGE, false, true);
}

bool StatusIconOverlay::handleMessage(const UIAnyMessage& message) {
    if (m_timer.fired(message)) {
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
    volume.setHideTime(m_volumeHideMs);
    m_volume = &volume;
    volume.doModal();
    // The dialog is a local object, so the pointer is valid only around doModal().
    m_volume = nullptr;
    if (m_preferences.isMuted()) showStatusIcon(MUTE_ON_IMAGE, false, true);
    return true;
}
