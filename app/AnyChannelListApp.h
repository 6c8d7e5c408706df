// AnyChannelListApp: the application as the channel list editor uses it: the preferences, the
// service list, the application tuner and its tuner manager, the recording helper (null without
// recording), the guide's present and following events, and the two things the editor leaves to
// the application (explaining why a service cannot be selected now, and letting the second
// picture follow a deleted service). DemoApp is one (ChannelListDialog adapts it); tests give
// their own. UI thread only.
#ifndef APP_ANYCHANNELLISTAPP_H
#define APP_ANYCHANNELLISTAPP_H

class AnyAppTuner;
class AnyDvrHelper;
class AnyNowNextDataProvider;
class AnyTunerManager;
class DemoApp;
class DemoServiceList;
class UserPreferences;

class AnyChannelListApp {
public:
    virtual ~AnyChannelListApp() {}
    virtual UserPreferences& getUserPreferences() = 0;
    virtual DemoServiceList& serviceList() = 0;
    virtual AnyAppTuner* appTuner() = 0;
    virtual AnyTunerManager* tunerManager() = 0;
    virtual AnyDvrHelper* dvrHelper() = 0;
    virtual AnyNowNextDataProvider* guide() = 0;
    virtual void adviseTunersLockedOnServiceSelection() = 0;
    virtual void updatePipAfterServiceDeletion(int service) = 0;
    // The application itself for the prompts it shows (null in tests).
    virtual DemoApp* demoApp() = 0;
};

#endif
