#include "app/VolumeDialog.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <string>

VolumeDialog::VolumeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ZAZ_keypressId key)
    : SVGDialog(framework, context, LAYOUT), m_preferences(preferences), m_firstKey(key), m_title(framework, context), m_bar(framework, context) {}

VolumeDialog::~VolumeDialog() { stopTimer(); }

bool VolumeDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    const RectangleDescription* place = getDescription(UString("dialogTitle"));
    if (place != nullptr) {
        m_title.overrideTextColours(place->strokeColour, place->fillColour);
        m_title.setFocus(false);
        m_title.create(0, UString(""), place->rect, 1, this);
        // The bar spans the title's width in the panel under it.
        IVRARect t = place->rect;
        int top = t.bottomRight().y + (getWindowRect().height() - t.bottomRight().y - BAR_HEIGHT) / 2;
        m_bar.create(1, IVRARect(t.topLeft().x, top, t.bottomRight().x, top + BAR_HEIGHT), this);
    }
    showVolume();
    return true;
}

void VolumeDialog::init() {
    applyKey(m_firstKey);
    showVolume();
    armTimer();
}

void VolumeDialog::destroy() {
    stopTimer();
    m_bar.destroy();
    m_title.destroy();
    SVGDialog::destroy();
}

bool VolumeDialog::applyKey(ZAZ_keypressId key) {
    if (key == AppKeys::VOLUME_UP) m_preferences.increaseVolume();
    else if (key == AppKeys::VOLUME_DOWN) m_preferences.decreaseVolume();
    else return false;
    return true;
}

void VolumeDialog::showVolume() {
    unsigned volume = m_preferences.getVolume();
    if (m_bar.isCreated()) m_bar.setPercentage(volume * 100 / UserPreferences::MAXIMUM_VOLUME);
    if (m_title.isCreated()) m_title.setText(UString(("Volume " + std::to_string(volume)).c_str()));
}

void VolumeDialog::armTimer() {
    stopTimer();
    m_timer = m_framework.setTimer(targetHandle(), HIDE_MS, HIDE_TIMER_ID);
}

void VolumeDialog::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

bool VolumeDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == HIDE_TIMER_ID) {
        // The one-shot timer has fired: its handle is the framework's to free.
        m_timer = nullptr;
        endDialog(0);
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool VolumeDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (applyKey(key.key())) {
        showVolume();
        armTimer();
        return true;
    }
    stopTimer();
    endDialog(0);
    if (key.key() != AppKeys::EXIT && key.key() != ZAZ_KEY_SELECT) m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}
