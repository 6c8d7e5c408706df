// StatusIconOverlay: the status icon shown over the picture (a StatusDialog on layout 104) and
// the volume and mute keys that go with it. showStatusIcon shows an image (nothing while a
// recording archive is written, as the owner tells); with autoHide the icon goes after
// AUTO_HIDE_MS (UI timer id 1 on this target). "mute" (546) flips mute through the preferences:
// muted, the mute icon (80 "icon_mute_on.png") stays until unmuted; unmuted, 261
// "icon_mute_off.png" shows and goes by itself. "volume_up"/"volume_down" (544/545) hide the icon
// and run the VolumeDialog; when the volume did not unmute, the mute icon comes back after it.
// UI thread only.
#ifndef APP_STATUSICONOVERLAY_H
#define APP_STATUSICONOVERLAY_H

#include "app/OneShotTimer.h"
#include "app/StatusDialog.h"
#include "app/VolumeDialog.h"
#include "ui_framework_src/UIMessageTarget.h"

class SVGContext;
class UIKeyPressMessage;
class UserPreferences;

// What the overlay needs of the application.
class AnyStatusIconOwner {
public:
    virtual ~AnyStatusIconOwner() {}
    // True while a recording archive is being written: no status icon then.
    virtual bool isArchiving() = 0;
};

class StatusIconOverlay : public UIMessageTarget {
public:
    enum : int { AUTO_HIDE_TIMER_ID = 1, AUTO_HIDE_MS = 3000, MUTE_ON_IMAGE = 80, MUTE_OFF_IMAGE = 261 };

    // The owner may be null (never archiving).
    StatusIconOverlay(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyStatusIconOwner* owner);
    ~StatusIconOverlay() override;

    void showStatusIcon(int imageId, bool autoHide, bool);
    void hideStatusIcon();
    // While a full-screen list covers the picture (the channel list, the recordings library) no
    // icon shows: it would sit over the list's clock. Uncovered, the mute icon comes back while
    // muted.
    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }
    // The volume and mute keys; false (not handled) for any other key.
    bool handleKeyPress(const UIKeyPressMessage& key);
    bool handleMessage(const UIAnyMessage& message) override;

    // The image shown, -1 when none.
    int shownImage() const { return m_dialog.imageId(); }
    bool isAutoHideArmed() const { return m_timer.isArmed(); }
    // How long the volume bar stays without a volume key (VolumeDialog::HIDE_MS unless set).
    void setVolumeHideTime(unsigned ms) { m_volumeHideMs = ms; }
    bool isVolumeDialogRunning() const { return m_volume != nullptr && m_volume->isRunning(); }
    StatusDialog& dialog() { return m_dialog; }

private:
    SVGContext& m_context;
    UserPreferences& m_preferences;
    AnyStatusIconOwner* m_owner;
    StatusDialog m_dialog;
    OneShotTimer m_timer;
    VolumeDialog* m_volume = nullptr;  // while the volume bar runs
    unsigned m_volumeHideMs = VolumeDialog::HIDE_MS;
    bool m_covered = false;
};

#endif
