/*
 * Turns volume keys into preference changes and shows the outcome as a bar and a number. create()
 * builds the widgets, init() applies the key that opened the dialog, and onKeyPress() does the
 * same for later ones. The volume is read back from the preferences after each key, so a step the
 * middleware refuses shows the old value.
 */
#include "app/VolumeDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <string>

VolumeDialog::VolumeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ZAZ_keypressId key)
    : SVGDialog(framework, context, LAYOUT), m_preferences(preferences), m_firstKey(key), m_title(framework, context), m_bar(framework, context), m_timer(framework, HIDE_TIMER_ID) {}

VolumeDialog::~VolumeDialog() {}

bool VolumeDialog::create() {
    // Taken before the base call, which creates the window; a repeated create() then returns
    // without building the widgets again.
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    const RectangleDescription* place = getDescription(UString("dialogTitle"));
    if (DialogTextPlace::create(*this, m_title, "dialogTitle", 0, UString(""))) {
        // The bar spans the title's width in the panel under it.
        IVRARect t = place->rect;
        // Centres the bar in the space below the title: with the title ending at 80 in a window
        // 200 high, 80 + (200 - 80 - 40) / 2 gives 120, so the bar runs to 160 with 40 free on
        // either side.
        int top = t.bottomRight().y + (getWindowRect().height() - t.bottomRight().y - BAR_HEIGHT) / 2;
        m_bar.create(1, IVRARect(t.topLeft().x, top, t.bottomRight().x, top + BAR_HEIGHT), this);
    }
    showVolume();
    return true;
}

void VolumeDialog::init() {
    applyKey(m_firstKey);
    showVolume();
    m_timer.start(targetHandle(), m_hideMs);
}

void VolumeDialog::destroy() {
    m_timer.stop();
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
    // Multiplies before dividing, since the integer quotient alone would be 0 for any volume below
    // the maximum.
    if (m_bar.isCreated()) m_bar.setPercentage(volume * 100 / UserPreferences::MAXIMUM_VOLUME);
    if (m_title.isCreated()) m_title.setText(UString(("Volume " + std::to_string(volume)).c_str()));
}

bool VolumeDialog::handleMessage(const UIAnyMessage& message) {
    if (m_timer.fired(message)) {
        endDialog(0);
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool VolumeDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (applyKey(key.key())) {
        showVolume();
        m_timer.start(targetHandle(), m_hideMs);
        return true;
    }
    m_timer.stop();
    endDialog(0);
    if (key.key() != AppKeys::EXIT && key.key() != ZAZ_KEY_SELECT) m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}
