// GeneralDialog: a dialog on one layout that holds the viewer's preferences and handles the keys
// every such dialog shares: "power" ends it with 46 and puts the key back in front of the UI queue
// for what runs below; "volume_up"/"volume_down" change the volume and "mute" toggles the sound
// through the preferences (auto-repeat is switched on for the volume keys at init). Any other
// message goes to the SVGDialog handling. The widget helpers of SVGWidgetDialog place derived
// dialogs' widgets. UI thread only.
#ifndef APP_GENERALDIALOG_H
#define APP_GENERALDIALOG_H

#include "app/SVGWidgetDialog.h"

class UIKeyPressMessage;
class UserPreferences;

class GeneralDialog : public SVGWidgetDialog {
public:
    enum : int { STANDBY_RESULT = 46 };

    GeneralDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, int layout);
    ~GeneralDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    // SVGDialog::init, then key auto-repeat for "volume_up" and "volume_down".
    void init() override;

    UserPreferences& getPreferences() { return m_preferences; }

protected:
    void onStandby(const UIKeyPressMessage& key);
    void onVolumeChanged(const UIKeyPressMessage& key);
    void onMute();

private:
    UserPreferences& m_preferences;
};

#endif
