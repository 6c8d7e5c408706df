/*
 * Runs the full-screen channel list editor: left and right choose one of five buttons, up and down
 * move the highlight, and select carries out the chosen button's action. Delete and lock work on
 * the tagged services when there are some, otherwise on the highlighted one. A service has two
 * indexes, its position in m_filterView and its index in m_serviceList, and the methods convert
 * between them through the view. Edits change the service list at once, while m_changed and
 * m_deleted record what cleanupAndEndDialog() must still save and rebuild. Nested dialogs run
 * modally with the editor's own widgets switched inactive.
 */
#include "app/ChannelListDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/AutoMessagePrompt.h"
#include "app/ChannelDetailInfoDialog.h"
#include "app/ChannelListFilterSortDialog.h"
#include "app/ChannelNameAndLockListBox.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/EditNameDialog.h"
#include "app/GuideNowNextProvider.h"
#include "app/HelpButtonsDialog.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/ServiceListFilterType.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEvent.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {

// The module's tracer: a line per lock toggle and per nested dialog opened or closed.
QuoltTracer s_channelListTracer("app/ChannelListDialog", true);

// handleMessage() compares these numbers directly with message.id(); calls that hand a key to the
// framework wrap it in ZAZ_keypressId() first.
enum : int {
    kListUp = 522,
    kListDown = 523,
    kListLeft = 524,
    kListRight = 525,
    kListSelect = 526,
    kListExit = 528,
    kListGreen = 530,
    kListYellow = 531,
    kListBlue = 532,
    kListPower = 543,
    kListProgramUp = 547,
    kListProgramDown = 548,
    kListInfo = 556,
    kListMenu = 557,
    kListPrevious = 561,
    kListBack = 620,
};

// setKeyRepeat() walks this one list for both on and off, so a key added here is also switched
// back when the editor closes.
const int kListRepeatKeys[] = {kListUp, kListDown, kListProgramDown, kListProgramUp};

// Help bar images and strings.
enum : int {
    kHelpMenuImage = 48,
    kHelpUpDownImage = 132,
    kHelpOkImage = 24,
    kHelpBlueImage = 70,
    kHelpInfoImage = 131,
    kHelpCancel = 1015,
    kHelpEnterName = 1010,
    kHelpUpdate = 338,
    kHelpNameEntryExtended = 632,
    kHelpSelectType = 1046,
    kHelpSortFilter = 336,
    kHelpFilter = 1051,
    kHelpMore = 503,
};

// The text serves twice: as the caption of the button and as the help bar text while that button
// is selected.
struct ChannelListButtonHelp {
    int button;
    int image;
    int text;
};

// Keep this in the order of the buttons table in init(), which takes its captions by position.
// updateHelp() searches by button id instead.
const ChannelListButtonHelp kChannelListButtonHelp[] = {
    {ChannelListDialog::SELECT_BUTTON, 209, 450},      {ChannelListDialog::DELETE_BUTTON, 204, 1104},
    {ChannelListDialog::EDIT_NAME_BUTTON, 95, 683},    {ChannelListDialog::LOCK_BUTTON, 101, 970},
    {ChannelListDialog::FAVOURITES_BUTTON, 36, 668},
};

// The receiver's application as the editor uses it.
class DemoAppChannelListHost : public AnyChannelListApp {
public:
    explicit DemoAppChannelListHost(DemoApp& app) : m_app(app) {}
    UserPreferences& getUserPreferences() override { return m_app.getUserPreferences(); }
    DemoServiceList& serviceList() override { return m_app.serviceList(); }
    AnyAppTuner* appTuner() override { return m_app.appTuner(); }
    AnyTunerManager* tunerManager() override { return m_app.tunerManager(); }
    AnyDvrHelper* dvrHelper() override { return m_app.dvrHelper(); }
    AnyNowNextDataProvider* guide() override {
        IVRAControlInterface* control = m_app.framework().uiControlInterface();
        if (control == nullptr) return nullptr;
        // Built on first use and kept for the host's lifetime. While there is no control interface
        // the caller gets null, and a later call tries again.
        if (!m_guide) m_guide.reset(new GuideNowNextProvider(*control));
        return m_guide.get();
    }
    // The receiver without recording has one tuner that may always change service: nothing to
    // explain.
    void adviseTunersLockedOnServiceSelection() override {}
    // No second picture in this receiver.
    void updatePipAfterServiceDeletion(int) override {}
    DemoApp* demoApp() override { return &m_app; }

private:
    DemoApp& m_app;
    std::unique_ptr<GuideNowNextProvider> m_guide;
};

}  // namespace

ChannelListDialog::ChannelListDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : ChannelListDialog(framework, context, new DemoAppChannelListHost(app)) {}

ChannelListDialog::ChannelListDialog(UIFramework& framework, SVGContext& context, AnyChannelListApp* owned)
    : ChannelListDialog(framework, context, *owned) {
    // The delegated constructor has already bound m_app to this object; m_ownHost keeps it alive
    // as long as the dialog and frees it afterwards.
    m_ownHost.reset(owned);
}

ChannelListDialog::ChannelListDialog(UIFramework& framework, SVGContext& context, AnyChannelListApp& app)
    : SVGFullScreenDialog(framework, context, -1, app.getUserPreferences()),
      m_app(app),
      m_tuner(m_app.appTuner()),
      m_tuners(m_app.tunerManager()),
      m_selectButton(framework, context),
      m_deleteButton(framework, context),
      m_editNameButton(framework, context),
      m_lockButton(framework, context),
      m_favouritesButton(framework, context),
      m_buttonGroup(framework, ZAZ_keypressId(kListRight), ZAZ_keypressId(kListLeft)),
      m_filterView(m_tuner != nullptr ? m_tuner->getFilterView() : nullptr),
      m_tags(m_app.serviceList(), m_filterView),
      m_serviceList(m_app.serviceList()) {
    construct();
}

void ChannelListDialog::construct() {
    m_listBox.reset(new ChannelNameAndLockListBox(m_framework, m_context, m_serviceList, m_tuners, m_tags));
    setSVGName(LAYOUT);
    int lock = getPreferences().getMenuLock();
    // Set while the menu PIN is still owed. onRightLeftPress() asks for it before the first move
    // away from the select button, so choosing a channel needs no PIN.
    m_menuPin = lock == UserPreferences::MENU_LOCK_ALL || lock == UserPreferences::MENU_LOCK_INSTALLATION;
}

ChannelListDialog::~ChannelListDialog() {
    if (isCreated()) destroy();
    // destroy() has already deleted the panel and cleared the pointer if the dialog was created;
    // this handles a dialog that was not.
    delete m_detail;
}

void ChannelListDialog::init() {
    SVGFullScreenDialog::init();
    if (getTitle() != nullptr) setTitle(TITLE_STRING);
    if (m_tuner != nullptr && m_filterView != nullptr) {
        ServiceListFilterType filter(true, m_tuner->getFavouriteList() + 1, m_tuner->getChannelListType(), APP_CAS_ALL, true, 0,
                                     SERVICE_LIST_SORT_BY_LIST);
        // In favourite mode the list opens on the current favourite list when the guide and lists
        // follow the favourites.
        if (m_tuner->isFavouriteModeOn() && getPreferences().epgFavourites()) filter.allFavourites = false;
        m_filterView->setFilter(filter);
        m_filterView->refresh();
        // The last selected position belongs to the current view, so it is turned into a service
        // index and then into a position in the filtered view. For example, position 3 may be
        // service 17, which the filter shows at position 12. Without a current view it stays -1
        // and no row is preselected.
        int highlighted = -1;
        ServiceListView* current = m_tuner->getCurrentView();
        if (current != nullptr) highlighted = m_filterView->getViewIndex(current->getUIServiceListIndex(current->getLastSelected()));
        m_filterView->setLastSelected(highlighted);
    }
    // The pairing is crossed: the program-down key pages up and the program-up key pages down.
    m_listBox->setKeyPageUp(ZAZ_keypressId(kListProgramDown));
    m_listBox->setKeyPageDown(ZAZ_keypressId(kListProgramUp));
    // Without this rectangle the list box is not created, which is why the other methods test
    // isCreated() before they touch it.
    if (const RectangleDescription* place = getDescription(UString("channelListBox"))) {
        m_listBox->setChannelListRowLayouts();
        m_listBox->setView(m_filterView);
        m_listBox->create(0, place->rect, this);
        if (m_filterView != nullptr && m_filterView->getLastSelected() >= 0) m_listBox->setSelectedItem(m_filterView->getLastSelected());
    }
    struct {
        SVGButton* button;
        const char* place;
        int id;
        // The first of four consecutive layouts, one per widget state: the select button uses 140
        // to 143 and the favourites button 144 to 147.
        int firstLayout;
    } buttons[] = {
        {&m_selectButton, "selectButton", SELECT_BUTTON, 140},       {&m_deleteButton, "deleteButton", DELETE_BUTTON, 148},
        {&m_editNameButton, "editNameButton", EDIT_NAME_BUTTON, 156}, {&m_lockButton, "lockButton", LOCK_BUTTON, 160},
        {&m_favouritesButton, "favouritesButton", FAVOURITES_BUTTON, 144},
    };
    // Clears attachments left by an earlier init(), so that the buttons are not attached twice.
    m_buttonGroup.detachAllChildTargets();
    for (auto& b : buttons) {
        const RectangleDescription* place = getDescription(UString(b.place));
        if (place == nullptr) continue;
        b.button->setSVGName(SVGWindow::ACTIVE_FOCUSED, b.firstLayout);
        b.button->setSVGName(SVGWindow::ACTIVE_UNFOCUSED, b.firstLayout + 1);
        b.button->setSVGName(SVGWindow::INACTIVE_FOCUSED, b.firstLayout + 2);
        b.button->setSVGName(SVGWindow::INACTIVE_UNFOCUSED, b.firstLayout + 3);
        // Our button layouts are plain frames: the caption tells the buttons apart.
        b.button->create(b.id, kChannelListButtonHelp[&b - buttons].text, place->rect, this);
        // The order of attachment gives the index that focusedButton() turns back into a button
        // id: with all five placed, select is 0 and favourites is 4.
        m_buttonGroup.attachChildTarget(*b.button);
    }
    if (m_listBox->isCreated()) m_listBox->setFocus(true);
    m_buttonGroup.setFocus(true);
    m_buttonGroup.setSelectedChildTarget(0);
    setKeyRepeat(true);
    updateHelp(false);
    updateVideoBanner(-1);
    // Comes last because the panel describes the list box's selected item, which has to be settled
    // by then.
    displayChannelDetailInfo();
}

void ChannelListDialog::setKeyRepeat(bool on) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return;
    for (int key : kListRepeatKeys) {
        if (on) control->setKeyRepeatOn(ZAZ_keypressId(key));
        else control->setKeyRepeatOff(ZAZ_keypressId(key));
    }
}

bool ChannelListDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (message.id()) {
            case kListMenu:
            case kListPrevious:
            case kListBack:
            case kListExit:
                cleanupAndEndDialog();
                return true;
            case kListUp:
            case kListDown:
            case kListProgramDown:
            case kListProgramUp:
                return onUpDownPress(key);
            case kListRight:
            case kListLeft:
                return onRightLeftPress(key);
            case kListSelect:
                return onSelectPress();
            case kListPower:
                return exitAndRelayKeypress(key);
            case kListBlue:
                return onBlueKeyPress();
            case kListYellow:
                return onTagEvent();
            case kListGreen:
                return onTagAllEvent();
            case kListInfo:
                return onInfoKey(key);
            default:
                break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.id() == VIDEO_TIMER_ID) {
        return onUpdateVideoTimer();
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// Translates the group's position into a button id; -1 means no known button, and the callers then
// treat no action as chosen.
int ChannelListDialog::focusedButton() const {
    switch (m_buttonGroup.getSelectedTargetIndex()) {
        case 0: return SELECT_BUTTON;
        case 1: return DELETE_BUTTON;
        case 2: return EDIT_NAME_BUTTON;
        case 3: return LOCK_BUTTON;
        case 4: return FAVOURITES_BUTTON;
        default: return -1;
    }
}

int ChannelListDialog::highlightedService() const {
    if (m_filterView == nullptr || !m_listBox->isCreated()) return -1;
    // The list box counts rows of the filtered view, so its position must be converted before it
    // is used on m_serviceList or m_tags.
    return m_filterView->getUIServiceListIndex(m_listBox->getSelectedItem());
}

// Tagging is offered only on delete and lock, the two actions that can work on several services at
// once.
bool ChannelListDialog::tagKeysApply() const {
    int button = focusedButton();
    return button == DELETE_BUTTON || button == LOCK_BUTTON;
}

bool ChannelListDialog::onUpDownPress(const UIKeyPressMessage& key) {
    if (m_listBox->isCreated()) m_listBox->handleMessage(key);
    // The list box must handle the key first, because the panel reads the new highlight from it.
    displayChannelDetailInfo();
    return true;
}

bool ChannelListDialog::askPin() {
    PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
    // The widgets are inactive only while the PIN dialog runs. Any result other than 1, a
    // cancelled entry included, counts as refused.
    setWidgetActiveState(false);
    int result = pin.doModal();
    setWidgetActiveState(true);
    return result == 1;
}

int ChannelListDialog::prompt(int stringId, int mode, int width) {
    m_lastPrompt = stringId;
    AutoMessagePrompt message(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), m_app.demoApp());
    // A width of 0 keeps the prompt's own width. Callers with a yes/no question take 1 as yes.
    if (width > 0) message.setWidth(width);
    setWidgetActiveState(false);
    int result = message.doModal();
    setWidgetActiveState(true);
    return result;
}

bool ChannelListDialog::onRightLeftPress(const UIKeyPressMessage& key) {
    // updateHelp() works this out again below. On the early return after a refused PIN, false is
    // still right: the group has not yet left the select button, where tagging does not apply.
    m_tagKeys = false;
    if (m_menuPin) {
        if (!askPin()) return true;
        // Asked once per dialog: after a correct PIN the later moves go straight through.
        m_menuPin = false;
    }
    m_buttonGroup.handleMessage(key);
    if (!tagKeysApply()) {
        // Tags are dropped on leaving delete and lock, so that a later delete or lock cannot act
        // on services tagged for something else.
        m_tags.untagAllServices();
        if (m_listBox->isCreated()) m_listBox->update();
    }
    updateHelp(false);
    return true;
}

bool ChannelListDialog::onSelectPress() {
    int button = focusedButton();
    // Handled before the service checks below because it needs no highlighted service and must
    // work with an empty list.
    if (button == FAVOURITES_BUTTON) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        if (control != nullptr) {
            control->selectVideoDecoder(DecoderSet(0));
            control->hideVideo();
        }
        // The request is queued before this dialog ends, and whoever takes the next message opens
        // the favourites.
        m_framework.pushFrontMessage(new DialogNavigationMessage(FAVOURITES_NAVIGATION));
        m_result = 1;
        setDialogResult(1);
        cleanupAndEndDialog();
        return true;
    }
    int service = highlightedService();
    // Guards all the remaining buttons: past this line the view exists and service is a valid
    // index, which the delete methods rely on.
    if (m_filterView == nullptr || m_filterView->isEmpty() || service < 0 || service >= m_serviceList.size()) return true;
    switch (button) {
        case SELECT_BUTTON:
            if (m_tuners == nullptr) return true;
            if (!m_tuners->isServiceSelectionAllowed(service)) {
                m_app.adviseTunersLockedOnServiceSelection();
                return true;
            }
            setHelpMode(HELP_BROWSING);
            // Takes the row position, not the service index, because updateService() passes
            // m_filterView along with it. If the tuner manager refuses, the editor stays open.
            if (updateService(m_listBox->getSelectedItem())) {
                // The next opening highlights the service chosen here.
                ServiceListView* current = m_tuner != nullptr ? m_tuner->getCurrentView() : nullptr;
                // The current view may not contain the chosen service; its last selection is then
                // left as it was.
                if (current != nullptr && current->getViewIndex(service) >= 0) current->setLastSelected(current->getViewIndex(service));
                cleanupAndEndDialog();
            }
            return true;
        case DELETE_BUTTON:
            // Tags take precedence: with two services tagged and a third highlighted, the
            // highlighted one is kept.
            if (m_tags.areAnyServicesTagged()) deleteTaggedServices();
            else deleteSelectedService(service);
            return true;
        case EDIT_NAME_BUTTON:
            onEditName();
            return true;
        case LOCK_BUTTON:
            onLock();
            return true;
        default:
            return true;
    }
}

// Only records the mode; the bar itself changes at the next updateHelp().
void ChannelListDialog::setHelpMode(int mode) { m_helpMode = mode; }

void ChannelListDialog::onEditName() {
    m_nameBuffer = m_serviceList.name(highlightedService());
    // Room for 16 characters; a longer name keeps its own length.
    if (m_nameBuffer.length() < unsigned(NAME_LENGTH)) m_nameBuffer.padRight(NAME_LENGTH);
    setHelpMode(HELP_NAME_ENTRY);
    // Redrawn before the editor opens, so that its keys are on the bar for as long as it runs.
    updateHelp(false);
    EditNameDialog editor(m_framework, m_context, m_nameBuffer);
    setWidgetActiveState(false);
    int result = editor.doModal();
    setWidgetActiveState(true);
    // The new name is read back from m_nameBuffer, so this must run before the buffer is reused,
    // and also on cancel, to restore the help mode.
    exitEditMode(result == 1);
}

void ChannelListDialog::exitEditMode(bool confirmed) {
    setHelpMode(HELP_BROWSING);
    if (confirmed) {
        // Without this a short name would be stored with its trailing padding.
        m_nameBuffer.stripRight();
        m_serviceList.rename(highlightedService(), m_nameBuffer);
        if (m_listBox->isCreated()) m_listBox->update();
        displayChannelDetailInfo();
        // The rename is in the list already; the flag makes cleanupAndEndDialog() write it to
        // NVRAM.
        m_changed = true;
        updateVideoBanner(-1);
    }
    trace_output(&s_channelListTracer, 3, 1, 0, trace_string("name entry %s\n", confirmed ? "confirmed" : "left"));
    updateHelp(false);
}

void ChannelListDialog::onLock() {
    // One correct PIN serves for the rest of the dialog, and deleting locked services uses the
    // same flag.
    if (!m_lockPin) {
        setHelpMode(HELP_PIN_ENTRY);
        updateHelp(false);
        if (askPin()) m_lockPin = true;
        setHelpMode(HELP_BROWSING);
        updateHelp(false);
        if (!m_lockPin) return;
    }
    m_changed = true;
    if (m_tags.areAnyServicesTagged()) {
        setLockStatusForTaggedServices();
        return;
    }
    int service = highlightedService();
    m_serviceList.toggleLocked(service);
    trace_output(&s_channelListTracer, 3, 1, 0,
                 trace_string("service %d %s\n", service, m_serviceList.isLocked(service) ? "locked" : "unlocked"));
    if (m_listBox->isCreated()) m_listBox->update();
}

// Flips the lock of the tagged services instead of setting one value: if 3 is locked and 5 is not,
// afterwards 5 is locked and 3 is not. The tags remain, so a second press puts both back.
void ChannelListDialog::setLockStatusForTaggedServices() {
    if (!m_lockPin) return;
    for (int service = 0; service < m_serviceList.size(); ++service) {
        if (m_tags.isServiceTagged(service)) m_serviceList.toggleLocked(service);
    }
    if (m_listBox->isCreated()) m_listBox->update();
}

bool ChannelListDialog::onTagEvent() {
    // The key is consumed even when it does nothing, so it does not reach the base dialog.
    if (!m_listBox->isCreated() || m_listBox->totalNumberOfItems() == 0 || !tagKeysApply()) return true;
    int service = highlightedService();
    if (m_tags.isServiceTagged(service)) m_tags.untagService(service);
    else m_tags.tagService(service);
    m_listBox->update();
    updateHelp(false);
    return true;
}

bool ChannelListDialog::onTagAllEvent() {
    if (!m_listBox->isCreated() || m_listBox->totalNumberOfItems() == 0 || !tagKeysApply()) return true;
    // The highlighted service decides for the whole list: if it is tagged, all tags go, otherwise
    // all services in the view are tagged. A tag elsewhere in the list does not count.
    if (m_tags.isServiceTagged(highlightedService())) m_tags.untagAllServices();
    else m_tags.tagAllServicesInView();
    m_listBox->update();
    updateHelp(false);
    return true;
}

bool ChannelListDialog::onBlueKeyPress() {
    setHelpMode(HELP_FILTER);
    updateHelp(false);
    // The filter dialog is given the view and the list box themselves, so its result is not needed
    // here.
    ChannelListFilterSortDialog filter(m_framework, m_context, getPreferences(), m_filterView, *m_listBox, true, false);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) control->selectVideoDecoder(DecoderSet(0));
    // Must be undone after doModal(), or the editor's buttons and list would stay inactive.
    setWidgetActiveState(false);
    trace_output(&s_channelListTracer, 3, 1, 0, trace_string("filter opens\n"));
    filter.doModal();
    trace_output(&s_channelListTracer, 3, 1, 0, trace_string("filter closed\n"));
    setWidgetActiveState(true);
    if (control != nullptr) control->selectVideoDecoder(DecoderSet(0));
    setHelpMode(HELP_BROWSING);
    updateHelp(false);
    return true;
}

bool ChannelListDialog::onInfoKey(const UIKeyPressMessage&) {
    // m_tagKeys was last set by updateHelp() or cleared by a left or right press; it chooses
    // whether the legend explains the tagging keys.
    HelpButtonsDialog* legend = new HelpButtonsDialog(m_framework, m_context, m_tagKeys);
    setWidgetActiveState(false);
    trace_output(&s_channelListTracer, 3, 1, 0, trace_string("key legend opens%s\n", m_tagKeys ? " with the tagging keys" : ""));
    legend->doModal();
    trace_output(&s_channelListTracer, 3, 1, 0, trace_string("key legend closed\n"));
    setWidgetActiveState(true);
    legend->destroy();
    delete legend;
    return true;
}

bool ChannelListDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    m_result = 1;
    setDialogResult(1);
    cleanupAndEndDialog();
    // Pushed to the front once this dialog has ended, so the key is the next message and falls to
    // whatever runs beneath, as if the editor had not been open.
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

void ChannelListDialog::setWidgetActiveState(bool active) {
    // Buttons whose rectangle is missing were not created and are skipped. Calls come in pairs
    // around a nested doModal(), false before and true after.
    for (SVGButton* button : {&m_selectButton, &m_deleteButton, &m_editNameButton, &m_lockButton, &m_favouritesButton}) {
        if (button->isCreated()) button->setActive(active);
    }
    if (m_listBox->isCreated()) m_listBox->setActive(active);
}

bool ChannelListDialog::onUpdateVideoTimer() {
    // The one-shot timer has fired: its handle is the framework's to free.
    m_videoTimer = nullptr;
    // Arms the next tick, since the timer fires only once.
    updateVideoBanner(-1);
    return true;
}

void ChannelListDialog::updateVideoBanner(int service) {
    SVGVideoPreview* preview = getVideoPreview();
    if (preview == nullptr || m_tuners == nullptr) return;
    // -1 stands for the service last requested on the primary video tuner. When there is no such
    // tuner or service the method returns without arming a timer, and the ticks stop until another
    // call finds one.
    if (service == -1) {
        int tuner = m_tuners->getPrimaryVideoTunerId();
        if (tuner == -1) return;
        service = m_tuners->getLastRequestedService(tuner);
        if (service == -1) return;
    }
    // An extra call, such as the one after a rename, restarts the period instead of leaving two
    // timers running.
    if (m_videoTimer != nullptr) m_framework.killTimer(m_videoTimer);
    m_videoTimer = m_framework.setTimer(targetHandle(), VIDEO_PERIOD_MS, VIDEO_TIMER_ID);
}

bool ChannelListDialog::updateService(int viewIndex) {
    // Without a tuner manager nothing can be selected, and false keeps the editor open.
    if (m_tuners == nullptr) return false;
    return m_tuners->selectServiceForDisplay(viewIndex, true, true, m_filterView, nullptr);
}

bool ChannelListDialog::isOkToDeleteService(int service) {
    int refusal = 0;
    int tuner = -1;
    // The first reason that applies is the one shown: being watched comes before being recorded,
    // and that before a scheduled recording. Zero means no objection.
    if (service == getPreferences().getCurrentService()) refusal = WATCHED_STRING;
    else if (m_tuners != nullptr && m_tuners->isServiceBeingRecorded(service, tuner)) refusal = RECORDED_STRING;
    else if (m_app.dvrHelper() != nullptr && m_app.dvrHelper()->isRecordingScheduledForService(service)) refusal = TIMER_STRING;
    if (refusal == 0) return true;
    prompt(refusal, AutoMessagePrompt::OK_MESSAGE, 0);
    return false;
}

// The result says whether the service is locked, not whether the PIN was accepted; callers must
// also look at m_lockPin. An index outside the list counts as unlocked.
bool ChannelListDialog::checkIfServiceIsLocked(int service) {
    if (service < 0 || service >= m_serviceList.size() || !m_serviceList.isLocked(service)) return false;
    if (!m_lockPin) {
        setHelpMode(HELP_PIN_ENTRY);
        updateHelp(false);
        if (askPin()) m_lockPin = true;
        setHelpMode(HELP_BROWSING);
        updateHelp(false);
    }
    return true;
}

void ChannelListDialog::deleteSelectedService(int service) {
    if (!isOkToDeleteService(service)) return;
    // A locked service goes on to the question only after a correct PIN; an unlocked one skips the
    // PIN altogether.
    if (checkIfServiceIsLocked(service) && !m_lockPin) return;
    setHelpMode(HELP_BROWSING);
    if (prompt(DELETE_ONE_STRING, AutoMessagePrompt::YES_NO_MESSAGE, PROMPT_WIDTH) != 1) return;
    // The view must keep one row, so deleting its only service is turned down even after a yes.
    if (m_filterView->size() < 2) {
        prompt(LAST_CHANNEL_STRING, AutoMessagePrompt::OK_MESSAGE, 0);
        return;
    }
    m_changed = true;
    m_deleted = true;
    // Looked up before anything is removed, while both indexes still match. For service 7 on row
    // 4, the service list, tuner manager and tags are told 7, and the view and list box are told
    // 4.
    int viewIndex = m_filterView->getViewIndex(service);
    m_serviceList.removeIndex(service);
    m_filterView->removeViewIndex(viewIndex);
    if (m_tuners != nullptr) m_tuners->notifyServiceRemoved(service);
    m_tags.deleteIndex(service);
    if (m_listBox->isCreated()) m_listBox->itemRemoved(viewIndex);
    m_app.updatePipAfterServiceDeletion(service);
    // The removed row's place is taken by another service, so the panel has to be refreshed.
    displayChannelDetailInfo();
}

void ChannelListDialog::deleteTaggedServices() {
    int locked = 0;
    // The first pass only checks. One service that may not be deleted stops the whole operation
    // before anything is removed.
    for (int service = 0; service < m_serviceList.size(); ++service) {
        if (!m_tags.isServiceTagged(service)) continue;
        if (!isOkToDeleteService(service)) return;
        if (checkIfServiceIsLocked(service)) ++locked;
    }
    // Tested after the pass, so one correct PIN at any locked service covers all of them.
    if (locked > 0 && !m_lockPin) return;
    setHelpMode(HELP_BROWSING);
    if (prompt(DELETE_TAGGED_STRING, AutoMessagePrompt::YES_NO_MESSAGE, PROMPT_WIDTH) != 1) return;
    // Counted before the loop, because deleteIndex() takes the removed services out of the tags.
    int tagged = m_tags.numberOfTaggedServices();
    int removed = 0;
    // Downwards, so that the lower indexes stay valid; the list always keeps one service.
    for (int service = m_serviceList.size() - 1; service >= 0 && m_serviceList.size() >= 2; --service) {
        if (!m_tags.isServiceTagged(service)) continue;
        int viewIndex = m_filterView->getViewIndex(service);
        m_serviceList.removeIndex(service);
        m_filterView->removeViewIndex(viewIndex);
        if (m_tuners != nullptr) m_tuners->notifyServiceRemoved(service);
        if (m_listBox->isCreated()) m_listBox->itemRemoved(viewIndex);
        m_tags.deleteIndex(service);
        ++removed;
    }
    if (removed > 0) {
        m_changed = true;
        m_deleted = true;
    }
    // With three services, all tagged, the loop removes 2 and 1 and stops at a list of one: 2
    // removed is less than 3 tagged, so the user is told that the last channel stays.
    if (removed < tagged) prompt(LAST_CHANNEL_STRING, AutoMessagePrompt::OK_MESSAGE, 0);
    if (m_listBox->isCreated()) m_listBox->update();
    displayChannelDetailInfo();
    if (m_tuner != nullptr) m_tuner->initialiseViews();
}

void ChannelListDialog::displayChannelDetailInfo() {
    if (m_filterView == nullptr || m_tuner == nullptr || !m_listBox->isCreated()) return;
    int item = m_listBox->getSelectedItem();
    int service = m_filterView->getUIServiceListIndex(item);
    // Falls back to the application's own list when the tuner has none.
    DemoServiceList* list = m_tuner->getUIServiceList();
    if (list == nullptr) list = &m_serviceList;
    UString text;
    if (service >= 0) {
        // The number is looked up by row and the name by service index, giving for example
        // "12.News". With nothing highlighted the text stays empty.
        text = UString(std::to_string(m_filterView->serviceRsn(item)).c_str());
        text += ".";
        text += list->name(service);
    }
    ServiceEvent present, following;
    if (!list->isEmpty() && service >= 0) {
        AnyNowNextDataProvider* guide = m_app.guide();
        // A failed query may have left something in present; the fresh event makes the panel show
        // its no-information text instead.
        if (guide == nullptr || !guide->queryNowNext(list->handle(service), present, following)) present = ServiceEvent();
    }
    // The panel is built on the first call and then reused, so moving the highlight only replaces
    // its contents.
    if (m_detail != nullptr) {
        m_detail->updateChanInfo(text, present);
        return;
    }
    m_detail = new ChannelDetailInfoDialog(m_framework, m_context, text, present);
    // The panel is not run modally, so both steps have to be made by hand: create() first, then
    // init(), which adds its boxes and starts its clock.
    m_detail->create();
    m_detail->init();
    m_framework.updateDisplay();
}

void ChannelListDialog::cleanupAndEndDialog() {
    // The panel goes first, and the cleared pointer keeps destroy() and the destructor from
    // deleting it again.
    if (m_detail != nullptr) {
        m_detail->destroy();
        m_framework.updateDisplay();
        delete m_detail;
        m_detail = nullptr;
    }
    setKeyRepeat(false);
    // Deletions leave the tuner's views out of date, so they are rebuilt before the editor is
    // left.
    if (m_deleted && m_tuner != nullptr) m_tuner->initialiseViews();
    // Any number of edits costs a single write here. destroy() has no such write, so a way of
    // closing the editor that is meant to keep its changes must come through this method.
    if (m_changed) m_serviceList.writeToNVRAM();
    endDialog(m_result);
}

void ChannelListDialog::destroy() {
    // A timer left running would later send its message to a dialog that is gone.
    if (m_videoTimer != nullptr) {
        m_framework.killTimer(m_videoTimer);
        m_videoTimer = nullptr;
    }
    // Does the work only when the dialog is torn down without cleanupAndEndDialog(); otherwise the
    // pointer is already null.
    if (m_detail != nullptr) {
        m_detail->destroy();
        m_framework.updateDisplay();
        delete m_detail;
        m_detail = nullptr;
    }
    // The group lets go of the buttons before they are destroyed, so that it holds no destroyed
    // targets.
    m_buttonGroup.detachAllChildTargets();
    for (SVGButton* button : {&m_selectButton, &m_deleteButton, &m_editNameButton, &m_lockButton, &m_favouritesButton}) {
        if (button->isCreated()) button->destroy();
    }
    if (m_listBox->isCreated()) m_listBox->destroy();
    SVGFullScreenDialog::destroy();
}

void ChannelListDialog::clearHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    // The two loops empty panes 0 to 6, so a pane that the new mode does not set cannot keep the
    // previous mode's text.
    for (int pane = 0; pane <= 3; ++pane) bar->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
    for (int pane = 4; pane <= 6; ++pane) bar->setPane(pane, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 2);
    bar->clearExtendedHelp();
}

void ChannelListDialog::updateHelp(bool) {
    clearHelp();
    SVGHelpBar* bar = getHelpBar();
    switch (m_helpMode) {
        case HELP_NAME_ENTRY:
            if (bar == nullptr) break;
            bar->setPane(0, kHelpMenuImage, kHelpCancel, 1);
            bar->setPane(1, kHelpUpDownImage, kHelpEnterName, 1);
            bar->setPane(2, kHelpOkImage, kHelpUpdate, 1);
            bar->addExtendedHelpText(kHelpNameEntryExtended);
            break;
        case HELP_PIN_ENTRY:
            if (bar != nullptr) bar->setPane(0, kHelpMenuImage, kHelpCancel, 1);
            break;
        case HELP_FILTER:
            if (bar == nullptr) break;
            bar->setPane(0, kHelpMenuImage, kHelpCancel, 1);
            bar->setPane(1, kHelpUpDownImage, kHelpSelectType, 1);
            bar->setPane(2, kHelpOkImage, kHelpSortFilter, 1);
            break;
        case HELP_BROWSING:
        default:
            // Set before the test for a help bar, because onInfoKey() needs the flag even when
            // there is no bar.
            m_tagKeys = tagKeysApply();
            if (bar == nullptr) break;
            for (const ChannelListButtonHelp& help : kChannelListButtonHelp) {
                // If focusedButton() is -1 no entry matches, and pane 0 stays empty from
                // clearHelp().
                if (help.button == focusedButton()) bar->setPane(0, help.image, help.text, 1);
            }
            bar->setPane(2, kHelpBlueImage, kHelpFilter, 2);
            bar->setPane(3, kHelpInfoImage, kHelpMore, 2);
            break;
    }
    // Runs after the panes are filled, so that it works on their final contents in any mode.
    if (bar != nullptr) bar->updateDoubleLine();
}
