// DemoAppScreens: the screens of the menu application and the overlays over the picture, made by
// DemoApp once its application objects run. It registers the screens with the dialog navigator:
// the channel banner (codes 0, 1, 2, 4: ChannelBanner over the guide's now/next), the main,
// settings and installation menus (9, 10, 11, 15: NavigationMenu; the code a menu gives next is
// navigated, "power" chosen in a menu goes on as the power key), the reinitialise prompt (20), the
// language dialog (29), the build information (55), the automatic search (16, with its
// statistics), the manual search (17), the configuration menu (33), the channel list editor (31)
// and the favourite list editor (44). It keeps the overlays: the status icon with
// the volume bar and mute (keys 544-546), the service status message, and the subtitle (558) and
// audio (551) choices; "info" opens the banner (code 4), "epg" the programme guide (code 6). A banner asked for while one runs shows
// the current service in the running one.
//
// UI thread only.
#ifndef APP_DEMOAPPSCREENS_H
#define APP_DEMOAPPSCREENS_H

#include "app/ChannelNumberOverlay.h"
#include "app/ControlInterfaceSubtitleAudioControl.h"
#include "app/GuideNowNextProvider.h"
#include "app/ServiceStatusMessageDialog.h"
#include "app/StatusIconOverlay.h"

class ChannelBanner;
class DemoApp;
class IVRAControlInterface;
class UIKeyPressMessage;

class DemoAppScreens {
public:
    DemoAppScreens(DemoApp& app, IVRAControlInterface& control);
    ~DemoAppScreens();

    // Registers the screens with the application's navigator; false when one was refused.
    bool registerScreens();
    // Keys no dialog and no channel key took: true when used here.
    bool handleKey(const UIKeyPressMessage& key);
    // A service status of the service the main picture shows, as the UI's attribute (the id of
    // its UIServiceStatusMessage).
    void onMainServiceStatus(int attribute);
    // Takes the message over the picture down (standby).
    void hideServiceStatus();

    StatusIconOverlay& statusIcon() { return m_statusIcon; }
    ServiceStatusMessageDialog& statusMessage() { return m_statusMessage; }
    ChannelNumberOverlay& channelNumber() { return m_channelNumber; }
    // The banner running, null when none.
    ChannelBanner* runningBanner() { return m_banner; }

private:
    void openBanner(int code);
    void openMenu(int code);
    void backToSettings();
    void openGuide();

    DemoApp& m_app;
    IVRAControlInterface& m_control;
    GuideNowNextProvider m_guide;
    ControlInterfaceSubtitleAudioControl m_choices;
    StatusIconOverlay m_statusIcon;
    ServiceStatusMessageDialog m_statusMessage;
    ChannelNumberOverlay m_channelNumber;
    ChannelBanner* m_banner = nullptr;
};

#endif
