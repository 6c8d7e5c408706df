// VolumeDialog: the volume bar (layout 115) opened by a volume key. Opening applies that key:
// "volume_up" (544) raises the volume by one step (which unmutes first), "volume_down" (545)
// lowers it (mute stays as it is); later volume keys do the same and restart the hide timer. The
// bar shows the preferences' volume and the title its value. The dialog ends with 0 after
// HIDE_MS without a volume key (timer id 1), or at "exit" or "select"; any other key ends it
// with 0 and is pushed to the front of the UI queue, so the screen below acts on it. UI thread only.
#ifndef APP_VOLUMEDIALOG_H
#define APP_VOLUMEDIALOG_H

#include "porting/system/zaz_keys.h"
#include "app/OneShotTimer.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

class UserPreferences;

class VolumeDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 115, HIDE_TIMER_ID = 1, HIDE_MS = 3000, BAR_HEIGHT = 40 };

    VolumeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ZAZ_keypressId key);
    ~VolumeDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    // The time the bar stays without a volume key (HIDE_MS unless set), from the next key on.
    void setHideTime(unsigned ms) { m_hideMs = ms; }
    SVGProgressBar& bar() { return m_bar; }
    SVGTextBox& titleBox() { return m_title; }
    bool isHideTimerArmed() const { return m_timer.isArmed(); }

private:
    // Applies a volume key to the preferences; false for any other key.
    bool applyKey(ZAZ_keypressId key);
    void showVolume();

    UserPreferences& m_preferences;
    ZAZ_keypressId m_firstKey;
    SVGTextBox m_title;
    SVGProgressBar m_bar;
    OneShotTimer m_timer;
    unsigned m_hideMs = HIDE_MS;
};

#endif
