#include "app/DemoApp.h"
#include "app/AppKeys.h"
#include "app/BrowserDeviceControl.h"
#include "app/PradikPortalApp.h"

#include "app/mediabrowser/FileTypeHelper.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "app/InternetDisconnectedMessage.h"
#include "ui_framework_src/UIDlnaBrowseMessage.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIMediaFileReadProgressMessage.h"
#include "ui_framework_src/UIMediaFileReadStopCompletedMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIMediaPlayerSubtitleMessage.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoAppChannelKeys.h"
#include "app/DemoAppConsole.h"
#include "app/DemoAppNetwork.h"
#include "app/DemoAppScreens.h"
#include "app/FirstTimeInstallation.h"
#include "app/GenericTestMenuDialog.h"
#include "app/HiddenConfigurationDialog.h"
#include "app/DemoStandbyManager.h"
#include "app/FrontPanelDisplay.h"
#include "app/ManualSearchDialog.h"
#include "app/DemoResourceTable.h"
#include "app/DialogNavigationMessage.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "app/PasswordDialog.h"
#include "app/DvrAppObjectFactory.h"
#include "app/STBAppObjectFactory.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/AuthorisationMethod.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/EventCacheSettings.h"
#include "ivra/StartupLog.h"
#include "porting/tuners/zaz_tuner.h"
#include "svg_widgets_src/BasicTextEditHelper.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "svg_widgets_src/UIFrameworkFontFinder.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "app/AnyDvrHelper.h"
#include "app/CustomerDataProvider.h"
#include "app/HbbTvUIInterface.h"
#include "daved/AnyHbbBrowserCore.h"
#include "hbb/WebBrowser.h"
#include "hbb/WebBrowserFactory.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIReminderMessage.h"
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "utilities/QuoltTracer.h"

#include <chrono>
#include <vector>

namespace {

QuoltTracer s_tracer("app/demoapp", false);

// Posted by init: once the loop runs, the web browser starts as soon as the broadcast time is known.
class DemoAppStartWebBrowserMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x20F5;
    int type() const override { return MessageType; }
};

// Posted by init when the current service is locked: its PIN is asked once the loop runs.
class DemoAppSelectCurrentMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x20F1;  // own numbers, far from the shared application messages
    int type() const override { return MessageType; }
};

// Posted at start when the box needs its first-time installation: it runs once the loop runs.
class DemoAppFirstTimeInstallationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x20F3;
    int type() const override { return MessageType; }
};

// Posted at start in a recording build: the DVR module is checked once the loop runs, where its
// prompts can be shown.
class DemoAppCheckDvrMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x20F4;
    int type() const override { return MessageType; }
};

// Posted by the service list after it merged and stored a scan: the views follow the list.
class DemoAppListChangedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x20F2;
    int type() const override { return MessageType; }
};

// The application's service list, which tells the application when a scan has been merged.
class DemoAppServiceList : public DemoServiceList {
public:
    explicit DemoAppServiceList(UIFramework& framework) : m_framework(framework) {}
    ~DemoAppServiceList() override { stop(); }

protected:
    void storeLastScan() override {
        DemoServiceList::storeLastScan();
        m_framework.postMessage(new DemoAppListChangedMessage, false);
    }

private:
    UIFramework& m_framework;
};

}  // namespace

// What the SVG context draws with: the built-in layouts, the table's images and fonts, the
// framework's palette, and the UK multi-tap letters of the digit keys for text entry.
struct DemoApp::Graphics {
    Graphics(UIFramework& framework, DemoResourceTable& table) : images(&table), renderer(images), palette(framework, false), fonts(framework) {}
    BinSVGSupplier layouts;
    ResourceTableImageSupplier images;
    BinSVGRenderer renderer;
    StaticUIFrameworkPaletteModel palette;
    UIFrameworkFontFinder fonts;
    BasicTextEditHelper textEdit{false, true};
};

// The PIN entry for a locked service.
class DemoApp::Pin : public AuthorisationMethod {
public:
    explicit Pin(DemoApp& app) : m_app(app) {}
    bool authorise(int) override { return m_app.askUserPin(nullptr); }

private:
    DemoApp& m_app;
};

DemoApp::DemoApp() : m_table(new DemoResourceTable) {}

// The control task keeps the list it was given first as its UI list for the rest of its life
// (there is no way to take it back), and the root object ends the application before the
// control task: the list stops following scans and is kept for the life of the process.
std::vector<DemoServiceList*>* s_keptServiceLists = new std::vector<DemoServiceList*>;

DemoApp::~DemoApp() {
    // No scan is merged any more, then the loop ends.
    if (m_services) m_services->stop();
    m_console.reset();
    stopWebBrowser();
    m_customerData.reset();
    exitRunningApplication();
    m_network.reset();
    closeScreens();
    m_channelKeys.reset();
    m_factory.reset();
    if (m_services) s_keptServiceLists->push_back(m_services.release());
}

void DemoApp::startApplication(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser) {
    if (control == nullptr) return;
    // The list first: the control task keeps the first list made as the UI's list.
    m_services.reset(new DemoAppServiceList(framework()));
    if (!m_services->init(*control)) StartupLog::note("app/demoapp", "the application's service list could not be made");
    m_preferences.reset(new UserPreferences(*control));
    m_preferences->initialise();
    // The box works in the viewer's country from the start: the frequency plan, the numbering of
    // a search (the UK's asks for the target region) and the local time follow it.
    control->setCountry(m_preferences->getCountry());
    // The guide's events keep what the screens read of them, their event linkages (HD simulcasts)
    // among it: the application's cache settings (eight days, 24 prioritised hours, fields 767).
    control->enableEventCache(EventCacheSettings());
    // The media file reader classifies the files it lists by the application's extension table;
    // the reader keeps the table for the rest of the run, so it is made once and never freed.
    static FileTypeHelper* s_fileTypes = [] {
        FileTypeHelper* types = new FileTypeHelper;
        types->fillStandardTypes();
        return types;
    }();
    control->setFileTypeHelper(s_fileTypes);
    if (!startUI(control, startFlag, initialiser)) return;
    std::unique_lock<std::mutex> hold(m_startLock);
    if (!m_startDone.wait_for(hold, std::chrono::milliseconds(START_WAIT_MS), [this] { return m_started; }))
        StartupLog::note("app/demoapp", "the application's start is still running");
}

void DemoApp::started() {
    std::lock_guard<std::mutex> hold(m_startLock);
    m_started = true;
    m_startDone.notify_all();
}

bool DemoApp::init(const UIAppInitParams& params) {
    bool made = UIApp::init(params) && m_preferences != nullptr && m_services != nullptr;
    if (made) {
        if (framework().resourceManager() != nullptr) framework().resourceManager()->setCurrentResourceTable(*m_table);
        m_graphics.reset(new Graphics(framework(), *m_table));
        for (int i = 0; i < m_table->numFontResources(); ++i) m_graphics->fonts.addUIFrameworkFont(unsigned(i));
        m_context.reset(new SVGContext(&m_graphics->layouts, &m_graphics->renderer, &m_graphics->palette, &m_graphics->images, &m_graphics->fonts,
                                       &m_graphics->textEdit));
        IVRAControlInterface* control = controlInterface();
        made = initAppObjects(control != nullptr && control->isDvrEnabled());
    }
    if (made) {
        m_pin.reset(new Pin(*this));
        m_channelKeys.reset(new DemoAppChannelKeys(framework(), *m_tuners, m_pin.get()));
        // A typed number is chosen when its time-out passes, after its key has long been handled:
        // the banner follows the change wherever it comes from.
        m_channelKeys->setChangeListener([this](bool changed) {
            if (changed) {
                navigate(NAVIGATE_BANNER_AFTER_CHANGE);
            } else {
                forgetShownServiceWhilePending();
            }
        });
        applyStoredPreferences();
        makeScreens();
        m_console.reset(new DemoAppConsole(framework()));
        if (m_screens != nullptr) m_channelKeys->setEntryListener([this](const std::string& digits) { showChannelNumberEntry(digits); });
        startNetwork();
        // The customer's portal and browser user agents (empty without a customer entry), once the
        // network devices run: the agents carry the wired device's MAC address.
        m_customerData.reset(new CustomerDataProvider(framework(), *m_preferences));
        m_customerData->init();
        startDlnaServer();
        if (UIFrameworkControlInterface* bridge = framework().uiFrameworkControlInterface())
            bridge->registerForAllServiceStatusMessages(targetHandle());
        selectCurrentService(false);
        framework().postMessage(new DemoAppStartWebBrowserMessage, false);
        // The recording drive is checked once the loop runs, after a first-time installation.
        if (m_screens != nullptr && FirstTimeInstallation::isNeeded(*this)) {
            StartupLog::note("app/demoapp", "the first-time installation is due");
            framework().postMessage(new DemoAppFirstTimeInstallationMessage, false);
        } else if (m_dvrHelper != nullptr) {
            framework().postMessage(new DemoAppCheckDvrMessage, false);
        }
    }
    StartupLog::note("app/demoapp", made ? "the menu application runs" : "the menu application could not start");
    started();
    return made;
}

void DemoApp::close() {
    m_console.reset();
    stopWebBrowser();
    stopNetworkDevices();
    m_network.reset();
    closeScreens();
    m_channelKeys.reset();
}

// The screens, the front panel and the standby manager need the control interface (a test's
// application may run without one).
void DemoApp::makeScreens() {
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr || m_context == nullptr) return;
    m_frontPanel.reset(new FrontPanelDisplay(*control, &framework()));
    m_screens.reset(new DemoAppScreens(*this, *control));
    if (!m_screens->registerScreens()) StartupLog::note("app/demoapp", "a screen could not be registered");
    m_standby.reset(new DemoStandbyManager(framework(), *m_context, *control, *m_preferences, *m_frontPanel, *this));
    m_standby->initialise();
}

// The network objects of the networking glue, where the control interface has them (it names
// a missing one absent).
void DemoApp::startNetwork() {
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr) return;
    m_network.reset(new DemoAppNetwork(framework(), *m_preferences, control->getIPSettingsChanger(), control->getInternetMonitorInterface()));
    // Observed before the devices start, so that their first settings reach the application.
    m_network->observeNetwork();
    startNetworkDevices();
    m_network->startInternetStatusTimer();
}

void DemoApp::startNetworkDevices() {
    if (m_network != nullptr) m_network->startNetworkDevices();
}

void DemoApp::stopNetworkDevices() {
    if (m_network != nullptr) m_network->stopNetworkDevices();
}

// The standby manager first (it may wait for a passive standby to end), then the screens.
void DemoApp::closeScreens() {
    // The channel keys outlive the screens: they no longer show their digits there.
    if (m_channelKeys != nullptr) m_channelKeys->setEntryListener(nullptr);
    m_standby.reset();
    m_screens.reset();
    m_frontPanel.reset();
}

bool DemoApp::initAppObjects(bool dvr) {
    std::unique_ptr<AnyAppObjectFactory> factory;
    if (dvr) {
        factory.reset(new DvrAppObjectFactory);
    } else {
        factory.reset(new STBAppObjectFactory);
    }
    if (m_context == nullptr || !factory->createAppObjects(framework(), *m_context, *this)) return false;
    m_navigator = nullptr;
    m_factory = std::move(factory);
    m_tuners = m_factory->getTunerManager();
    m_presentation = m_factory->getPresentationHelper();
    m_dvrHelper = m_factory->getDvrHelper();
    m_navigator = m_factory->getDialogNavigator();
    if (m_tuners == nullptr || m_tuners->getTuner() == nullptr) return false;
    m_tuners->getTuner()->initialiseViews();
    return m_tuners->initialise(m_preferences->getCurrentService(), m_preferences->getPreviousService());
}

// The middleware takes the stored TV type, volume, mute, guidance, age limit and audio description settings.
void DemoApp::applyStoredPreferences() {
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr) return;
    // The screen's shape and how pictures of the other shape are fitted to it: the middleware
    // starts out with a 4:3 screen, and a widescreen set would show every programme letterboxed
    // until its TV type was chosen again.
    control->setTVAspectRatio(TVAspectRatio(m_preferences->getTVAspectRatio()));
    control->setVideoConversionScheme(VideoConversion(m_preferences->getVideoConversion()));
    control->setVolume(m_preferences->getVolume());
    if (m_preferences->isMuted()) control->muteOn();
    control->enableMhegPinProtection(m_preferences->getGuidanceMode() == 1);
    // The viewer's age limit, which the interactive applications read as their rating threshold.
    control->setParentalRating(m_preferences->getParentalRating());
    // The stored description language before the description starts: without it the description
    // decoder would choose among the streams as the main audio does, and play the main track.
    control->setPreferredADLanguage(m_preferences->getAudioDescriptionLanguagePreference());
    if (m_preferences->audioDescriptionOn()) control->startAudioDescription();
    control->setADRelativeVolume(m_preferences->getADVolume());
    // Channel keys do not repeat; volume keys do.
    control->setKeyRepeatOn(ZAZ_keypressId(544));
    control->setKeyRepeatOn(ZAZ_keypressId(545));
    control->setKeyRepeatOff(ZAZ_KEY_PROGRAM_UP);
    control->setKeyRepeatOff(ZAZ_KEY_PROGRAM_DOWN);
}

// The preferences' current service (the first of the view when it is not in the list); a locked
// one only once the loop runs, where its PIN entry can be shown.
void DemoApp::selectCurrentService(bool pinNow) {
    AnyAppTuner* tuner = appTuner();
    if (m_tuners == nullptr || tuner == nullptr || m_services->isEmpty()) return;
    int service = m_preferences->getCurrentService();
    if (service < 0 || service >= m_services->size()) service = 0;
    if (!pinNow && m_services->isLocked(service)) {
        framework().postMessage(new DemoAppSelectCurrentMessage, false);
        return;
    }
    selectMainService(service);
}

// The service in the current view, else in the view of all services.
bool DemoApp::selectMainService(int service) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("the main service: %d\n", service));
    AnyAppTuner* tuner = appTuner();
    if (m_tuners == nullptr || tuner == nullptr || service < 0 || service >= m_services->size()) return false;
    ServiceListView* view = tuner->getCurrentView();
    int position = view != nullptr ? view->getViewIndex(service) : -1;
    if (position < 0) {
        view = tuner->getAllServicesView();
        position = view != nullptr ? view->getViewIndex(service) : -1;
    }
    if (position < 0) return false;
    if (!changeMainService(position, false, view, m_pin.get())) return false;
    view->setLastSelected(position);
    return true;
}

// The tuner manager forgets the service shown, so that waking selects it again.
void DemoApp::stopMainService() {
    if (m_screens != nullptr) m_screens->hideServiceStatus();
    if (m_tuners == nullptr) return;
    int tuner = m_tuners->getTunerForMainDisplayNavigation();
    deselectService(tuner);
    m_pendingSelection = -1;
    m_tuners->notifyServiceIndex(tuner, -1);
}

// The digits of a channel number being typed, over the picture and on the front panel; once the
// entry ends the panel shows the service again.
void DemoApp::showChannelNumberEntry(const std::string& digits) {
    if (m_screens != nullptr) m_screens->channelNumber().showDigits(digits);
    if (m_frontPanel == nullptr) return;
    if (digits.empty()) {
        showServiceOnFrontPanel(getCurrentService());
    } else {
        m_frontPanel->showString(UString(digits.c_str()));
    }
}

void DemoApp::showServiceOnFrontPanel(int serviceIndex) {
    if (m_frontPanel != nullptr && m_services != nullptr) m_frontPanel->showService(*m_services, serviceIndex);
}

void DemoApp::reinitialiseSystem() {
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("the system is reinitialised: persistent storage reset, then a system reset\n"));
    control->resetPersistentStorage();
    control->systemReset();
}

bool DemoApp::isDvrRunning() const {
    IVRAControlInterface* control = controlInterface();
    return m_dvrHelper != nullptr && control != nullptr && control->dvr() != nullptr;
}

// The profile's tuners: one or two.
int DemoApp::getNumberOfTuners() const { return ZAZ_GetNumberOfTuners() >= 2 ? 2 : 1; }

AnyAppTuner* DemoApp::appTuner() { return m_tuners != nullptr ? m_tuners->getTuner() : nullptr; }

void DemoApp::updateServiceView(AppChannelListType type) { updateServiceView(appTuner(), type); }

void DemoApp::updateServiceView(AnyAppTuner* tuner, AppChannelListType type) {
    FilterServiceListView* view = tuner != nullptr ? tuner->getFilterView() : nullptr;
    if (view == nullptr) return;
    ServiceListFilterType filter = view->getFilter();
    filter.channelListType = type;
    view->setFilter(filter);
    view->refresh();
}

int DemoApp::getCurrentService() const {
    if (m_tuners == nullptr) return -1;
    return m_tuners->getLastRequestedService(m_tuners->getTunerForMainDisplayNavigation());
}

bool DemoApp::setListBoxState(bool open) {
    bool was = m_listBoxOpen;
    m_listBoxOpen = open;
    if (m_screens != nullptr) m_screens->statusIcon().setCovered(open);
    return was;
}

bool DemoApp::changeMainService(int viewIndex, bool noPasswordSkipping, ServiceListView* view, AuthorisationMethod* method) {
    if (m_tuners == nullptr) return false;
    forgetShownServiceWhilePending();
    return m_tuners->selectServiceForDisplay(viewIndex, true, noPasswordSkipping, view, method);
}

// Messages without a target that an open dialog of the media browser takes before the application:
// its own (drives, the reader's listing), the image decoder's reports, the media player's status
// (the end of a track, which moves the browser's music on), DLNA discovery and browse results,
// and the loss of the internet.
static bool isOfferedToDialogsFirst(int type) {
    switch (type) {
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE:
    case MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_PROGRESS_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_COMPLETED_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_STOP_COMPLETED_MESSAGE:
    case UIImageDecodedNotificationMessage::MessageType:
    case UIMediaPlayerStatusMessage::MessageType:
    case UIMediaPlayerSubtitleMessage::MessageType:
    case UIDlnaDiscoveryMessage::MessageType:
    case UIDlnaBrowseMessage::MessageType:
    case InternetDisconnectedMessage::MessageType: return true;
    default: return false;
    }
}

bool DemoApp::handleMessage(const UIAnyMessage& message) {
    if (isOfferedToDialogsFirst(message.type()) && offerMessageToModalTargets(message)) return true;
    switch (message.type()) {
    case UIKeyPressMessage::MessageType: {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        // Power while the portal shows: the portal closes first and gives the key back.
        if (key.key() == ZAZ_KEY_POWER && m_portal && m_portal->isInPortalMode() && !(m_standby != nullptr && m_standby->isInStandby())) {
            m_portal->enterStandby();
            return true;
        }
        if (m_standby != nullptr && m_standby->handleKey(key.key())) return true;
        return handleKeyPress(key);
    }
    case DialogNavigationMessage::MessageType:
        return m_navigator != nullptr && m_navigator->handleNavigationMessage(static_cast<const DialogNavigationMessage&>(message));
    case UIServiceStatusMessage::MessageType:
        onServiceStatus(static_cast<const UIServiceStatusMessage&>(message));
        return true;
    case UIServiceChangedMessage::MessageType:
        if (m_tuners != nullptr) m_tuners->handleServiceChangedMessage(static_cast<const UIServiceChangedMessage&>(message));
        return true;
    case DemoAppListChangedMessage::MessageType:
        if (AnyAppTuner* tuner = appTuner()) tuner->initialiseViews();
        trace_output(&s_tracer, 3, 1, 0, trace_string("the service views follow the list (%d services)\n", m_services->size()));
        return true;
    case DemoAppSelectCurrentMessage::MessageType:
        selectCurrentService(true);
        return true;
    case DemoAppStartWebBrowserMessage::MessageType:
        onWebBrowseInitialisationTimer();
        return true;
    case DemoAppFirstTimeInstallationMessage::MessageType:
        doFirstTimeInstallation();
        if (m_dvrHelper != nullptr) framework().postMessage(new DemoAppCheckDvrMessage, false);
        return true;
    case DemoAppCheckDvrMessage::MessageType:
        if (m_dvrHelper != nullptr) m_dvrHelper->startUpCheck();
        return true;
    case UIDvrMessage::MessageType:
        return m_dvrHelper != nullptr && m_dvrHelper->onDvrMessage(static_cast<const UIDvrMessage&>(message));
    case UIReminderMessage::MessageType:
        return m_dvrHelper != nullptr && m_dvrHelper->onReminderMessage(static_cast<const UIReminderMessage&>(message));
    case UIRemovableDeviceStateMessage::MessageType:
        onRemovableDeviceState(static_cast<const UIRemovableDeviceStateMessage&>(message));
        return true;
    // The media file reader's listing reaches the open media browser (which sees the front of the
    // queue first); without one the messages end here.
    case UIMediaFileReadProgressMessage::MessageType:
        if (static_cast<const UIMediaFileReadProgressMessage&>(message).isCompleted())
            framework().pushFrontMessage(new MediaBrowserFileReadCompletedMessage);
        else
            framework().pushFrontMessage(new MediaBrowserFileReadProgressMessage);
        return true;
    case UIMediaFileReadStopCompletedMessage::MessageType:
        framework().pushFrontMessage(new MediaBrowserFileReadStopCompletedMessage);
        return true;
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE:
    case MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_PROGRESS_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_COMPLETED_MESSAGE:
    case MEDIA_BROWSER_FILE_READ_STOP_COMPLETED_MESSAGE:
        return true;
    case UIDlnaDmrRequestMessage::MessageType:
        return onDlnaDmrMessage(static_cast<const UIDlnaDmrRequestMessage&>(message));
    default:
        if (handleWebBrowserMessage(message)) return true;
        return UIApp::handleMessage(message);
    }
}

// The transport keys go to the DVR helper of a recording build; the arrows and OK only while a
// recording plays.
bool DemoApp::handleDvrKey(int key) {
    if (m_dvrHelper == nullptr) return false;
    switch (key) {
    case 533: return m_dvrHelper->onStopKey();
    case 534: return m_dvrHelper->onPlayKey();
    case 535: return m_dvrHelper->onPauseKey();
    case 536: return m_dvrHelper->onLeftKey();
    case 537: return m_dvrHelper->onRightKey();
    case 538: return m_dvrHelper->onRewindKey();
    case 539: return m_dvrHelper->onFastForwardKey();
    case 579: return m_dvrHelper->onRecordKey();
    case 580: return m_dvrHelper->onTimersKey();
    case 581: return m_dvrHelper->onPlayListKey();
    default: break;
    }
    if (m_tuners == nullptr || !m_tuners->isInPlayback()) return false;
    switch (key) {
    case 522:
    case 523: return m_dvrHelper->onUpDownKey(key);
    case 524: return m_dvrHelper->onLeftKey();
    case 525: return m_dvrHelper->onRightKey();
    case 526: return m_dvrHelper->onSelectKey();
    case 556:  // "info": the playback banner, staying until dismissed
        pushFrontNavigation(NAVIGATE_PLAYBACK_BANNER_HELD);
        return true;
    case 557:  // "menu": the chapter options of the recording played
        pushFrontNavigation(NAVIGATE_CHAPTER_MENU);
        return true;
    case 544:
    case 545: return m_dvrHelper->onVolumeKey();
    case 546: return m_dvrHelper->onMuteKey();
    default: return false;
    }
}

bool DemoApp::handleKeyPress(const UIKeyPressMessage& key) {
    if (m_channelKeys == nullptr) return false;
    // The portal first: it opens on its key, and while it shows it keeps the restricted keys and
    // hands the others to the browser itself.
    const bool inPortal = m_portal && m_portal->isInPortalMode();
    if (m_portal && m_portal->preHandleKeyPressMessage(key)) return true;
    // A running web application gets the keys first; those it refuses go on through the map.
    if (!inPortal && offerKeyToWebBrowser(int(key.key()))) return true;
    forgetShownServiceWhilePending();
    if (handleDvrKey(key.key())) return true;
    if (m_factory != nullptr && m_factory->handleLiveKey(*this, key)) return true;
    if (m_channelKeys->onKey(key.key())) return true;
    if (key.key() == ZAZ_keypressId(557)) {  // "menu"
        if (m_navigator != nullptr) m_navigator->navigate(NAVIGATE_MAIN_MENU);
        return true;
    }
    if (key.key() == AppKeys::MEDIA_BROWSER) {
        if (m_navigator != nullptr) m_navigator->navigate(NAVIGATE_MEDIA_BROWSER);
        return true;
    }
    return m_screens != nullptr && m_screens->handleKey(key);
}

// Reports of a service the main picture has left may still be queued when the next change has
// been asked for; they would put the main tuner's record back on a service no longer shown, and
// the next channel key would step from there. While a selection asked for here has not reported,
// reports of other services on the main tuner are dropped; otherwise only reports of the service
// the middleware shows now are taken, whoever chose it (the keys here or the console).
void DemoApp::onServiceStatus(const UIServiceStatusMessage& message) {
    if (m_tuners == nullptr) return;
    if (message.tunerDeviceId() == m_tuners->getTunerForMainDisplayNavigation()) {
        // In standby the main picture is stopped: the reports of its end leave the service the
        // box wakes to as it was.
        if (m_standby != nullptr && m_standby->isInStandby()) return;
        if (m_pendingSelection != -1) {
            if (message.serviceHandle() != m_pendingSelection) return;
            m_pendingSelection = -1;
        } else {
            IVRAControlInterface* control = controlInterface();
            if (control != nullptr && message.serviceHandle() != control->queryCurrentServiceHandle() && !stopsShownService(message)) return;
        }
    }
    m_tuners->onServiceStatus(message);
    if (m_dvrHelper != nullptr) m_dvrHelper->onServiceStatus(message);
    if (message.tunerDeviceId() != m_tuners->getTunerForMainDisplayNavigation()) return;
    if (m_screens != nullptr) m_screens->onMainServiceStatus(message.id());
    showServiceOnFrontPanel(getCurrentService());
}

// A report that the service the main tuner last reported has stopped (a scan stops it, and then no
// service is current): the tuner manager must hear it, or it would take that service for the one
// still shown and skip selecting it again.
bool DemoApp::stopsShownService(const UIServiceStatusMessage& message) const {
    if (message.id() != UIServiceStatusMessage::SERVICE_STOPPED || m_tuners == nullptr) return false;
    const int shown = m_tuners->getNotifiedServiceIndex(message.tunerDeviceId());
    return shown >= 0 && shown < m_services->size() && m_services->handle(shown) == message.serviceHandle();
}

// While a selection asked for here has not reported, the service the main tuner last reported is
// not what it will show: the tuner manager must not skip a change back to it as one to the
// service already shown.
void DemoApp::forgetShownServiceWhilePending() {
    if (m_pendingSelection != -1 && m_tuners != nullptr) m_tuners->notifyServiceIndex(m_tuners->getTunerForMainDisplayNavigation(), -1);
}

bool DemoApp::askUserPin(const char* title) {
    if (m_context == nullptr || m_preferences == nullptr) return false;
    PasswordDialog pin(framework(), *m_context, *m_preferences, title);
    bool given = pin.doModal() == 1;
    trace_output(&s_tracer, 3, 1, 0, trace_string("PIN %s\n", given ? "given" : "refused"));
    return given;
}

AuthorisationMethod* DemoApp::pinEntry() { return m_pin.get(); }

void DemoApp::navigate(int code) { framework().postMessage(new DialogNavigationMessage(code), false); }

bool DemoApp::registerScreen(int code, DialogNavigator::Screen screen) {
    return m_navigator != nullptr && m_navigator->registerHandler(code, std::move(screen));
}

bool DemoApp::doFirstTimeInstallation() {
    FirstTimeInstallation installation(*this);
    bool ran = installation.run();
    // The installation's list is in force now: the views follow it and the first service shows.
    if (ran && m_tuners != nullptr && m_tuners->getTuner() != nullptr) m_tuners->getTuner()->initialiseViews();
    if (ran) selectCurrentService(true);
    return ran;
}

// The installation menu's automatic search: asked for first when it would replace a list (any answer
// but "Yes" goes back to the installation menu), the front panel showing "SCANNING" while it runs.
// A search that leaves no service keeps the stored list and says so. Then the service watched
// before (by name) or the first one plays, with its banner.
int DemoApp::doMenuAutoSearch(bool ask, bool byName) {
    if (m_context == nullptr) return 0;
    if (ask && !m_services->isEmpty()) {
        AutoMessagePrompt question(framework(), *m_context, AUTO_SEARCH_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, this);
        trace_output(&s_tracer, 3, 1, 0, trace_string("automatic search: asks\n"));
        const bool yes = question.doModal() == AutoMessagePrompt::FIRST_BUTTON;
        trace_output(&s_tracer, 3, 1, 0, trace_string("automatic search: %s\n", yes ? "yes" : "not now"));
        if (!yes) {
            pushFrontNavigation(NAVIGATE_INSTALLATION_MENU);
            return 0;
        }
    }
    const UString watched = byName ? currentServiceName() : UString("");
    if (m_frontPanel != nullptr) m_frontPanel->showString(SCANNING_STRING);
    int result;
    {
        FirstTimeInstallation installation(*this);
        result = installation.autoSearch();
    }
    if (result == -1) return result;
    const bool nothingFound = m_services->isEmpty();
    // The list stored before the search comes back when the search left none.
    if (nothingFound) m_services->readFromNVRAM();
    AnyAppTuner* tuner = appTuner();
    if (tuner != nullptr) tuner->initialiseViews();
    // An empty list is not written over a store that could not be read.
    if (!m_services->isEmpty()) m_services->writeToNVRAM();
    m_preferences->writeToNVRAM();
    if (nothingFound) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("automatic search: nothing found, %d stored services kept\n", m_services->size()));
        AutoMessagePrompt kept(framework(), *m_context, LIST_KEPT_STRING, AutoMessagePrompt::OK_MESSAGE, this);
        kept.doModal();
    }
    if (m_services->isEmpty()) return result;
    selectMainService(indexOfServiceNamed(watched));
    pushFrontNavigation(NAVIGATE_CHANNEL_BANNER);
    return result;
}

int DemoApp::doHiddenConfigurationMenu() {
    if (m_context == nullptr || m_preferences == nullptr) return 0;
    HiddenConfigurationDialog dialog(framework(), *m_context, *m_preferences);
    return dialog.doModal();
}

int DemoApp::doGenericTestMenu() {
    IVRAControlInterface* control = controlInterface();
    IVRATestMenu* menu = control != nullptr ? control->getTestMenu() : nullptr;
    if (m_context == nullptr || menu == nullptr) return 0;
    GenericTestMenuDialog dialog(framework(), *m_context, *menu);
    return dialog.doModal();
}

int DemoApp::setHDMIOutputResolution(unsigned resolution, bool keepSound, bool flag) {
    IVRAControlInterface* control = controlInterface();
    return control != nullptr ? control->setHdmiOutputResolution(ZAZ_HDMIOutputResolution(resolution), keepSound, flag) : -1;
}

unsigned DemoApp::getCurrentHDMIOutputResolution() {
    IVRAControlInterface* control = controlInterface();
    return control != nullptr ? unsigned(control->getCurrentHDMIOutputResolution()) : 0;
}

void DemoApp::pushFrontKeyPress(int key) { framework().pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key))); }

void DemoApp::pushFrontNavigation(int code) { framework().pushFrontMessage(new DialogNavigationMessage(code)); }

bool DemoApp::isArchiving() { return m_dvrHelper != nullptr && m_dvrHelper->isArchiving(); }

UString DemoApp::currentServiceName() const {
    const int service = getCurrentService();
    return service >= 0 && service < m_services->size() ? m_services->name(service) : UString("");
}

int DemoApp::indexOfServiceNamed(const UString& name) const {
    for (int i = 0; !name.isEmpty() && i < m_services->size(); ++i) {
        if (m_services->name(i) == name) return i;
    }
    return 0;
}

// The manual search from the installation menu, then what its result asks for: the list and the
// preferences stored when the search left services, a message when nothing was found, and
// otherwise the service watched before and the screen the leaving key names.
int DemoApp::doMenuManualSearch() {
    AnyAppTuner* tuner = appTuner();
    if (m_tuners == nullptr || tuner == nullptr || !m_context) return 0;
    const UString watched = currentServiceName();
    int result = 0;
    {
        ManualSearchDialog dialog(framework(), *m_context, *m_preferences, *m_services, *tuner, *m_tuners, *this);
        result = dialog.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("manual search gave %d\n", result));
    if (result == 1) tuner->initialiseViews();
    if (!m_services->isEmpty()) {
        m_services->writeToNVRAM();
        m_preferences->writeToNVRAM();
    }
    if (result == -2) return result;
    if (result != 1 && result != -1 && result != -3 && result != -4) {
        AutoMessagePrompt none(framework(), *m_context, NO_CHANNELS_FOUND_STRING, AutoMessagePrompt::OK_MESSAGE, this);
        none.doModal();
    }
    if (m_services->isEmpty()) {
        AutoMessagePrompt antenna(framework(), *m_context, UString(NO_CHANNELS_CHECK_ANTENNA_TEXT), AutoMessagePrompt::OK_MESSAGE, this);
        antenna.doModal();
        return result;
    }
    selectMainService(indexOfServiceNamed(watched));
    pushFrontNavigation(result == -3 ? NAVIGATE_MAIN_MENU : result == -4 ? NAVIGATE_INSTALLATION_MENU : NAVIGATE_CHANNEL_BANNER);
    return result;
}

bool DemoApp::selectService(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, int tuner, DecoderSet) {
    UIFrameworkControlInterface* bridge = framework().uiFrameworkControlInterface();
    if (tuner < 0 || tuner >= getNumberOfTuners() || bridge == nullptr || !bridge->selectService(target, serviceHandle, false)) return false;
    m_pendingSelection = serviceHandle;
    return true;
}

bool DemoApp::deselectService(int tuner) {
    IVRAControlInterface* control = controlInterface();
    return tuner == 0 && control != nullptr && control->deselectService(true);
}

bool DemoApp::setTunerForEventAcquisition(int tuner) {
    IVRAControlInterface* control = controlInterface();
    return tuner >= 0 && control != nullptr && control->setTunerForEventAcquisition(unsigned(tuner));
}
