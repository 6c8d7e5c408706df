// ChannelListDialog: the full-screen channel list editor (layout 195 "DialogChannelList.svg"). The
// list box shows the application tuner's filter view with lock, recording, tag and encryption
// marks; five function buttons (Select, Delete, Edit name, Lock, Favourites) move with left and
// right; the detail panel beside the list follows the highlighted service. From it the viewer
// tunes, deletes one or the tagged services, renames, locks and unlocks behind the PIN, tags
// (yellow, green with Delete or Lock focused), filters (blue) and opens the favourite list editor.
//
// Every edit acts at once on the application's service list; closing writes the list once when
// anything changed. doModal answers 0 after "menu", "previous", "back", "exit" or a selection, 1
// after a relayed key ("power", "epg", "timers", "playlist", 588) or the Favourites button. List
// box items are view indexes; the service list, tags, locks and tuner manager take service-list
// indexes. UI thread only.
#ifndef APP_CHANNELLISTDIALOG_H
#define APP_CHANNELLISTDIALOG_H

#include "app/AnyChannelListApp.h"
#include "app/SVGFullScreenDialog.h"
#include "app/servicelistviews/TaggedServiceSelection.h"
#include "svg_widgets_src/SVGButton.h"
#include "ui_framework_src/UIGroup.h"
#include "utilities/UString.h"

#include <memory>

class AnyAppTuner;
class AnyTunerManager;
class ChannelDetailInfoDialog;
class ChannelNameAndLockListBox;
class DemoApp;
class DemoServiceList;
class FilterServiceListView;
class UIKeyPressMessage;
struct UITimerHandle;

class ChannelListDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 195,
        TITLE_STRING = 1008,
        VIDEO_TIMER_ID = 10,
        VIDEO_PERIOD_MS = 1000,
        NAME_LENGTH = 16,
        PROMPT_WIDTH = 420,
        FAVOURITES_NAVIGATION = 44,
    };
    // Button ids, in focus order.
    enum : int { SELECT_BUTTON = 0, DELETE_BUTTON = 2, EDIT_NAME_BUTTON = 3, LOCK_BUTTON = 4, FAVOURITES_BUTTON = 5 };
    // Help modes.
    enum : int { HELP_NAME_ENTRY = 0, HELP_PIN_ENTRY = 2, HELP_FILTER = 3, HELP_BROWSING = 4 };
    // Refusals.
    enum : int {
        WATCHED_STRING = 409,
        RECORDED_STRING = 500,
        TIMER_STRING = 364,
        LAST_CHANNEL_STRING = 170,
        DELETE_ONE_STRING = 49,
        DELETE_TAGGED_STRING = 528,
    };

    ChannelListDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    // The same over an application of the caller's choice.
    ChannelListDialog(UIFramework& framework, SVGContext& context, AnyChannelListApp& app);
    ~ChannelListDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;
    virtual void updateHelp(bool);

    // State the tests read.
    int helpMode() const { return m_helpMode; }
    bool isChanged() const { return m_changed; }
    bool isLockPinAccepted() const { return m_lockPin; }
    bool isMenuPinPending() const { return m_menuPin; }
    bool showsTagKeys() const { return m_tagKeys; }
    // The id of the focused button; -1 when none.
    int focusedButton() const;
    // The service-list index of the highlighted item; -1 when none.
    int highlightedService() const;
    ChannelNameAndLockListBox& listBox() { return *m_listBox; }
    TaggedServiceSelection& tags() { return m_tags; }
    ChannelDetailInfoDialog* detailPanel() const { return m_detail; }
    const UString& nameBuffer() const { return m_nameBuffer; }
    // The string of the last prompt this dialog showed; 0 before any.
    int lastPromptString() const { return m_lastPrompt; }

private:
    // Over an application adapter that the dialog owns.
    ChannelListDialog(UIFramework& framework, SVGContext& context, AnyChannelListApp* owned);
    void construct();
    bool onRightLeftPress(const UIKeyPressMessage& key);
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onSelectPress();
    bool onBlueKeyPress();
    bool onTagEvent();
    bool onTagAllEvent();
    bool onUpdateVideoTimer();
    void cleanupAndEndDialog();
    void clearHelp();
    bool updateService(int viewIndex);
    void updateVideoBanner(int service);
    bool isOkToDeleteService(int service);
    bool checkIfServiceIsLocked(int service);
    void deleteSelectedService(int service);
    void deleteTaggedServices();
    void setLockStatusForTaggedServices();
    void exitEditMode(bool confirmed);
    void displayChannelDetailInfo();
    void onEditName();
    void onLock();
    // A PIN entry with the widgets inactive; true when the PIN was accepted.
    bool askPin();
    // An information (mode 0) or question (mode 1) prompt with the widgets inactive; its result.
    int prompt(int stringId, int mode, int width);
    void setHelpMode(int mode);
    bool tagKeysApply() const;
    void setKeyRepeat(bool on);

    int m_result = 0;
    std::unique_ptr<AnyChannelListApp> m_ownHost;
    AnyChannelListApp& m_app;
    AnyAppTuner* m_tuner;
    AnyTunerManager* m_tuners;
    SVGButton m_selectButton;
    SVGButton m_deleteButton;
    SVGButton m_editNameButton;
    SVGButton m_lockButton;
    SVGButton m_favouritesButton;
    UIGroup m_buttonGroup;
    UString m_nameBuffer;
    int m_helpMode = HELP_BROWSING;
    bool m_changed = false;
    bool m_lockPin = false;
    bool m_deleted = false;
    FilterServiceListView* m_filterView;
    TaggedServiceSelection m_tags;
    DemoServiceList& m_serviceList;
    std::unique_ptr<ChannelNameAndLockListBox> m_listBox;
    bool m_menuPin;
    UITimerHandle* m_videoTimer = nullptr;
    ChannelDetailInfoDialog* m_detail = nullptr;
    bool m_tagKeys = false;
    int m_lastPrompt = 0;
};

#endif
