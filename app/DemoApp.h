// DemoApp: the menu application, the UI application of the receiver (base UIApp). It owns the
// viewer's preferences (UserPreferences), the resource table (DemoResourceTable), the application's
// service list (DemoServiceList) and, through its object factory (STBAppObjectFactory without
// recording), the tuner manager with the application tuner, the presentation helper and the
// dialog navigator. It is the tuner manager's application (AnyTunerManagerApp) and selects
// services for it through the UI framework (AnyServiceSelectionControl).
//
// Start: startApplication (start-up's thread) makes the service list over the control interface,
// so that the control task keeps it as its UI list and the console lists and selects through it
// from the end of start-up; it reads the stored list back and follows scans. It then starts the
// UI thread and waits (at most START_WAIT_MS) until init has run there: init reads the stored
// preferences and applies them, makes the resource table current, the SVG context over the
// built-in layouts, the application objects, and selects the current service of the preferences
// (a locked one after its PIN, once the application's loop runs).
//
// The network devices start at init with the viewer's stored settings and stop at close, and an
// internet status timer asks for a check while the box is not connected (DemoAppNetwork); each
// only where the control interface hands out an IP settings changer or an internet monitor.
//
// Keys go first to the standby manager (DemoStandbyManager: power, waking, auto standby), then,
// those no dialog takes, to the channel keys (DemoAppChannelKeys), "menu" (navigation code 9) and
// the screens and overlays (DemoAppScreens: volume, mute, subtitle and audio choices, "info").
// Each change of service asks the navigator for code 1 (the banner after a programme change);
// each status of the main service goes to the status message over the picture and puts the
// service's number on the front panel.
// Dialog navigation messages go to the navigator; every service status and change goes to the
// tuner manager, which keeps the preferences' current service.
//
// UI thread only, except startApplication and the destructor.
#ifndef APP_DEMOAPP_H
#define APP_DEMOAPP_H

#include "app/AnyBannerApplication.h"
#include "app/AnyNavigationCodes.h"
#include "app/AnyStandbyHost.h"
#include "app/AnySystemReinitialiser.h"
#include "app/DialogNavigator.h"
#include "app/StatusIconOverlay.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AppChannelListType.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "ooif/OoifParental.h"
#include "ooif/OoifSearch.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIApp.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class AnyAppObjectFactory;
class AnyHbbBrowserCore;
class BrowserDeviceControl;
class PradikPortalApp;
class CustomerDataProvider;
class DemoAppConsole;
class HbbTvUIInterface;
class WebBrowser;
class WebBrowserFactory;

class UIHbbtvAppChannelChangeMessage;
struct UITimerHandle;
class AnyAppTuner;
class AnyDvrHelper;
class AnyPresentationHelper;
class AnyTunerManager;
class AuthorisationMethod;
class DemoAppChannelKeys;
class DemoAppNetwork;
class DemoAppScreens;
class DemoStandbyManager;
class FrontPanelDisplay;
class DemoResourceTable;
class DemoServiceList;
class SVGContext;
class ServiceListView;
class UIKeyPressMessage;
class UIRemovableDeviceStateMessage;
class UIServiceStatusMessage;
class UserPreferences;

class UIDlnaDmrRequestMessage;

class DemoApp : public UIApp,
                public AnyTunerManagerApp,
                public AnyServiceSelectionControl,
                public AnyBannerApplication,
                public AnyStandbyHost,
                public AnyNavigationCodes,
                public AnySystemReinitialiser,
                public AnyStatusIconOwner {
public:
    enum : int { GUIDE_DAYS = 8, START_WAIT_MS = 30000 };
    enum : int { NO_CHANNELS_FOUND_STRING = 137, LIST_KEPT_STRING = 184, AUTO_SEARCH_QUESTION_STRING = 600, SCANNING_STRING = 1047 };
    static constexpr const char* NO_CHANNELS_CHECK_ANTENNA_TEXT = "No channels found. Please check your antenna connection.";

    DemoApp();
    ~DemoApp() override;

    void startApplication(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser) override;
    bool init(const UIAppInitParams& params) override;
    void close() override;
    bool handleMessage(const UIAnyMessage& message) override;

    // The key handling of keys no dialog took: true when the key was used.
    bool handleKeyPress(const UIKeyPressMessage& key) override;
    // Makes the application objects (DvrAppObjectFactory for a receiver with recording, else
    // STBAppObjectFactory) and initialises the tuner manager with the preferences' current and
    // previous service; false when that fails.
    bool initAppObjects(bool dvr);
    // Selects the service at a position of the view (null: the current view) for the main picture.
    bool changeMainService(int viewIndex, bool noPasswordSkipping, ServiceListView* view, AuthorisationMethod* method);
    // A service status: to the tuner manager, unless it reports a service the main picture has left.
    void onServiceStatus(const UIServiceStatusMessage& message);
    // Runs the PIN entry modally (title null: "Type PIN"); true when the user PIN was given.
    bool askUserPin(const char* title);
    // The PIN entry that authorises a locked service (askUserPin); null before init.
    AuthorisationMethod* pinEntry();
    // Posts a navigation request to the application's queue.
    void navigate(int code);
    // The screen of a navigation code (see DialogNavigator::registerHandler); false before init.
    bool registerScreen(int code, DialogNavigator::Screen screen);
    // The manual search of the installation menu (navigation code 17) and what follows it; the
    // search's result (0 when it could not run).
    int doMenuManualSearch();

    // The service-list index of the current service; -1 before init or without services.
    int getCurrentService() const;
    // The profile's tuners (one or two).
    int getNumberOfTuners() const;
    // Whether the application has a recording system (its objects gave a DVR helper).
    bool isDvrEnabled() const { return m_dvrHelper != nullptr; }
    // Whether the recording features are enabled and running (a DVR helper over a DVR interface).
    bool isDvrRunning() const;
    bool isKeyEnabled(ZAZ_keypressId) const { return true; }
    // The recording options of this menu application: guard times and the record type offered in
    // the recording settings and the timer editor, repeat timers, event-based timers edited freely.
    bool isGuardTimeOptionEnabled() const { return true; }
    bool isRecordTypeOptionEnabled() const { return true; }
    bool areRepeatTimersEnabled() const { return true; }
    bool restrictNavigationOfEventBasedTimers() const { return false; }
    // Set while the recording conflict dialog runs.
    void setInConflictDialog(bool inDialog) { m_inConflictDialog = inDialog; }
    bool isInConflictDialog() const { return m_inConflictDialog; }
    void notifyEnteredGuide() { m_inGuide = true; }
    void notifyExitedGuide() { m_inGuide = false; }
    bool isInGuide() const { return m_inGuide; }
    void setScanning(bool scanning) { m_scanning = scanning; }
    bool isScanningServices() const { return m_scanning; }
    // The first-time installation and the menu's automatic search (FirstTimeInstallation). With
    // ask and a list already there, the search is asked for first; byName finds the service watched
    // before in the new list by its name (else the first service plays).
    bool doFirstTimeInstallation();
    int doMenuAutoSearch(bool ask, bool byName);
    // The screens the TV type step's codes open (HiddenConfigurationDialog, GenericTestMenuDialog
    // over the control interface's test menu); what they returned (0 when they could not run).
    int doHiddenConfigurationMenu();
    int doGenericTestMenu();
    // The HDMI output through the control interface: the middleware's answer (0 done; -1 without
    // a control interface), and the resolution the output has (0 without one).
    int setHDMIOutputResolution(unsigned resolution, bool keepSound, bool flag);
    unsigned getCurrentHDMIOutputResolution();
    // The network devices over the control interface's IP settings changer (DemoAppNetwork): each
    // device started with the viewer's stored settings, or each stopped; nothing before init or
    // without a changer.
    void startNetworkDevices();
    void stopNetworkDevices();
    // Null before init and without a control interface.
    DemoAppNetwork* network() { return m_network.get(); }
    // Records whether a list dialog is open; the previous value.
    bool setListBoxState(bool open);
    bool isPasswordSkippingAllowed() const { return m_passwordSkipping; }

    // Removable devices and the software upgrade from a USB drive (DemoAppRemovableDevices.cpp):
    // the devices the removable device messages reported so far.
    IVRARemovableDeviceInterface& removableDevices() { return m_removable; }
    void onRemovableDeviceState(const UIRemovableDeviceStateMessage& message);
    // Looks for an upgrade file on the USB drive connected last. No drive ever connected: found
    // false, true. No file: found false, false. A file: found true; the viewer is asked; true once
    // the upgrade has run, false when it was declined or a timer recording prevents it.
    bool handleRemoveableDeviceSoftwareUpdate(bool& found);
    // Set while an internet search started from the menu runs: the periodic check starts none.
    void setInWebSearchMode(bool on) { m_inWebSearch = on; }
    bool isInWebSearchMode() const { return m_inWebSearch; }

    // The web browser (DemoAppWebBrowser.cpp): the HbbTV UI interface and the browser factory's
    // components (browser core, HbbTV DVB layer, AIT hub, facade), started once the menu
    // application runs; the remote's keys bound to the browser's key codes. Null before. An HbbTV
    // application's channel changes go through the channel keys as the viewer's would.
    // onWebBrowseInitialisationTimer starts it once the broadcast time is known, and otherwise
    // sets the UI timer to look again in WEB_BROWSER_WAIT_MS (the UI thread never waits).
    enum : int { WEB_BROWSER_WAIT_MS = 500, WEB_BROWSER_TIMER_ID = 0x57EB };
    void onWebBrowseInitialisationTimer();
    void startWebBrowser();
    // The portal over the running browser (onWebBrowseInitialisationTimer, after startWebBrowser).
    void startPortal();
    void stopWebBrowser();
    WebBrowser* webBrowser() { return m_webBrowser; }
    // A key to the browser first while an application runs; true when the browser took it.
    bool offerKeyToWebBrowser(int key);
    // The browser's reports that reach the UI (logged; the progress indicator shown and hidden).
    bool handleWebBrowserMessage(const UIAnyMessage& message);
    void onHbbtvChannelChange(const UIHbbtvAppChannelChangeMessage& message);
    bool isWebBrowserProgressShown() const { return m_webBrowserProgress; }
    // The portal (app/PortalApp.h), made once the web browser has started; null before.
    PradikPortalApp* portal() { return m_portal.get(); }
    // The application's module state (PortalApp's states; 2 while the box shows TV).
    // setModuleState goes through the portal when there is one (which may open or close it);
    // storeModuleState only keeps the state.
    int getModuleState() const { return m_moduleState; }
    bool setModuleState(int state);
    void storeModuleState(int state);
    // Live TV back after the portal: the service watched before, or the next or the previous one
    // when the portal's last application ended with program_up (547) or program_down (548).
    void showServiceAfterPortal(unsigned exitKey);

    UserPreferences& preferences() { return *m_preferences; }
    DemoServiceList& serviceList() { return m_givenServices != nullptr ? *m_givenServices : *m_services; }
    DemoResourceTable& resourceTable() { return *m_table; }
    // Null before init.
    SVGContext* svgContext() { return m_context.get(); }
    AnyTunerManager* tunerManager() { return m_tuners; }
    AnyAppTuner* appTuner();
    // Re-applies a channel-list type to the application tuner's filtered view (the view the channel
    // list and the guide open over), so that it follows the active channel list at once.
    void updateServiceView(AppChannelListType type);
    static void updateServiceView(AnyAppTuner* tuner, AppChannelListType type);
    AnyPresentationHelper* presentationHelper() { return m_presentation; }
    DialogNavigator* navigator() { return m_navigator; }
    AnyDvrHelper* dvrHelper() { return m_dvrHelper; }
    // The recording objects given to an application that was not started (a test's recording
    // build); a started application takes them from its object factory.
    void setRecordingObjects(AnyDvrHelper* dvr, AnyPresentationHelper* presentation) {
        m_dvrHelper = dvr;
        m_presentation = presentation;
    }
    // The service list of an application that was not started (a test's), not owned; null
    // goes back to the application's own.
    void setServiceList(DemoServiceList* services) { m_givenServices = services; }
    DemoAppChannelKeys* channelKeys() { return m_channelKeys.get(); }
    // Null before init (and without a control interface).
    DemoAppScreens* screens() { return m_screens.get(); }
    DemoStandbyManager* standbyManager() { return m_standby.get(); }
    FrontPanelDisplay* frontPanel() { return m_frontPanel.get(); }

    // AnyBannerApplication: the picture's aspect is not switched here.
    bool handleWideKey(const UIKeyPressMessage&) override { return false; }
    AnyTunerManager* getTunerManager() override { return m_tuners; }
    UserPreferences& getUserPreferences() override { return *m_preferences; }
    // AnyStandbyHost
    void stopMainService() override;
    bool selectMainService(int serviceIndex) override;
    void showServiceOnFrontPanel(int serviceIndex) override;
    // AnyNavigationCodes: the codes with a screen.
    // The recording settings (34) only while the recording system runs.
    bool isNavigationCodeHandled(int code) const override {
        return m_navigator != nullptr && m_navigator->hasHandler(code) && (code != 34 || isDvrRunning());
    }
    // AnySystemReinitialiser: persistent storage cleared, then the system reset.
    void reinitialiseSystem() override;
    // AnyStatusIconOwner: while the recording build's archive player runs.
    bool isArchiving() override;

    // AnyTunerManagerApp
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return targetHandle(); }
    void setPasswordSkippingAllowed(bool allowed) override { m_passwordSkipping = allowed; }
    void pushFrontKeyPress(int key) override;
    void pushFrontNavigation(int code) override;
    // AnyServiceSelectionControl: tuner 0 on the main decoder set.
    bool selectService(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, int tuner, DecoderSet set) override;
    bool deselectService(int tuner) override;
    bool setTunerForEventAcquisition(int tuner) override;

private:
    struct Graphics;
    class Pin;

    void applyStoredPreferences();
    bool handleDvrKey(int key);
    void selectCurrentService(bool pinNow);
    void makeScreens();
    void startNetwork();
    // The box's DLNA renderer: started with the friendly name of the preferences (the default
    // name until the user gives one), and the requests its controllers send.
    void startDlnaServer();
    bool onDlnaDmrMessage(const UIDlnaDmrRequestMessage& message);
    void dlnaDmrShowVideo(const IVRADlnaDmrRequestPtr& request);
    void dlnaDmrShowPicture(const IVRADlnaDmrRequestPtr& request);
    UString m_dlnaFriendlyName;
    void closeScreens();
    void started();
    void forgetShownServiceWhilePending();
    bool stopsShownService(const UIServiceStatusMessage& message) const;
    void showChannelNumberEntry(const std::string& digits);
    // The name of the service watched now (empty when none), and after a search the index of the
    // service of that name in the new list (the first service when none has it).
    UString currentServiceName() const;
    int indexOfServiceNamed(const UString& name) const;

    std::unique_ptr<UserPreferences> m_preferences;
    std::unique_ptr<DemoServiceList> m_services;
    DemoServiceList* m_givenServices = nullptr;
    std::unique_ptr<DemoResourceTable> m_table;
    std::unique_ptr<Graphics> m_graphics;
    std::unique_ptr<SVGContext> m_context;
    std::unique_ptr<AnyAppObjectFactory> m_factory;
    AnyTunerManager* m_tuners = nullptr;
    AnyPresentationHelper* m_presentation = nullptr;
    AnyDvrHelper* m_dvrHelper = nullptr;
    DialogNavigator* m_navigator = nullptr;
    std::unique_ptr<Pin> m_pin;
    std::unique_ptr<DemoAppChannelKeys> m_channelKeys;
    std::unique_ptr<FrontPanelDisplay> m_frontPanel;
    std::unique_ptr<DemoAppScreens> m_screens;
    std::unique_ptr<DemoStandbyManager> m_standby;
    std::unique_ptr<DemoAppNetwork> m_network;
    bool m_inGuide = false;
    bool m_inConflictDialog = false;
    bool m_scanning = false;
    bool m_listBoxOpen = false;
    bool m_passwordSkipping = false;
    int m_pendingSelection = -1;  // the service handle selected here that has not reported yet
    IVRARemovableDeviceInterface m_removable;
    int m_lastConnectedDrive = -1;  // -1 until a drive has been connected
    bool m_inWebSearch = false;

    std::unique_ptr<CustomerDataProvider> m_customerData;
    // The console's "NAVIGATE" posts here while the application runs.
    std::unique_ptr<DemoAppConsole> m_console;
    std::unique_ptr<HbbTvUIInterface> m_hbbTvUI;
    // The browser's components (core, HbbTV DVB layer, AIT hub, facade), the facade's owner.
    std::unique_ptr<WebBrowserFactory> m_browserFactory;
    std::unique_ptr<AnyOoifParentalPin> m_parentalPin;  // the pages' parental PIN checks
    std::unique_ptr<AnyOoifClock> m_searchClock;        // the pages' programme searches from now
    WebBrowser* m_webBrowser = nullptr;
    // The settings the device and display control plug-ins reach, while the browser runs.
    std::unique_ptr<BrowserDeviceControl> m_browserDeviceControl;
    std::unique_ptr<PradikPortalApp> m_portal;
    int m_moduleState = 2;
    bool m_webBrowserProgress = false;
    UITimerHandle* m_webBrowserTimer = nullptr;  // set while the browser waits for the broadcast time
    bool m_webBrowserWaitNoted = false;

    std::mutex m_startLock;
    std::condition_variable m_startDone;
    bool m_started = false;
};

#endif
