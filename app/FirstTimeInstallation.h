// FirstTimeInstallation: the application's first-time installation and its automatic search from
// the menu, run modally on the UI thread by DemoApp.
//
// run(): the front panel shows "INSTALL" and the factory settings are applied; the TV type step
// runs until it gives 1 (0: standby, then again once a wake key woke the box; 3 and 4: the hidden
// configuration or the factory test menu, then "INSTALL" and the step again; -1 ends the
// installation). A widescreen TV then gets the HDMI resolution
// step (0: standby, the installation ends); a 4:3 TV gets 576p, also stored. The automatic search
// and its statistics follow (a search cancelled with "power" ends the installation with the power
// key put back for the application). Then the privacy step (after the no-channels prompt when
// nothing was found), the no-network prompt when it finished and the wired network is down, and
// the preferences and the service list are written.
//
// autoSearch(): the automatic search and its statistics, for the menu's search (which stores what
// the search leaves itself). Both return the search's result (1 complete, 0 failed or left, -1
// cancelled with power).
#ifndef APP_FIRSTTIMEINSTALLATION_H
#define APP_FIRSTTIMEINSTALLATION_H

class DemoApp;

class FirstTimeInstallation {
public:
    enum : int {
        INSTALL_STRING = 607,
        NO_NETWORK_STRING = 275,
        NO_NETWORK_TIMEOUT_S = 3600,
        HDMI_576P = 2,
        NAVIGATE_AUTOMATIC_SEARCH = 16,
        NO_CHANNELS_STRING = 2012
    };

    explicit FirstTimeInstallation(DemoApp& app);

    // False when the application is not ready for it (no screens, no tuner manager).
    bool run();
    int autoSearch();

    // Whether a start needs the installation: nothing stored of the preferences, no services, and
    // the setting "Config/FirstTimeInstallation" "Enabled" on.
    static bool isNeeded(DemoApp& app);

private:
    void standby();
    // Standby, and the application's messages served until a wake key wakes the box; false when
    // the application's loops end meanwhile.
    bool standbyUntilWoken();
    // The search and its statistics; the search's result.
    int searchWithStatistics();

    DemoApp& m_app;
};

#endif
