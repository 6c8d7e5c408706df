// WebUpgradeSearchDialog: the search for new software on the internet update servers (layout 114
// "DialogUpgradeSearch.svg"), with its progress and outcome. One second after opening it asks the
// control API to start the search (at most five attempts, 15 s apart on the UI thread); progress
// arrives as UIWebUpdateFinderMessage (0x1043). A finding at 100 % shows 351 "no new software"
// (160 "no response" when no update server is reachable) and a write or authentication error
// shows 1114; each closes the dialog 10 s later with 0. A complete download shows the restart
// notice, waits for "OK" on prompt 859, activates the image and resets the receiver; when the
// activation fails the dialog shows 1114 and closes 10 s later instead.
//
// "exit"/"menu" ask 1108 and on "Yes" stop the search and end with 2; "power" asks the same and
// on "Yes" stops the search, passes the key on and ends with 1. Other keys are swallowed. Five
// refused starts end it with 0.
//
// While open it listens to the control API's IP settings publisher: a report of a network that
// is not connected (on the publisher's thread) is posted to the dialog as a UI message, and the
// UI thread shows 160 when it arrives; a report while the dialog closes is dropped. UI thread
// only, except ipSettingsUpdated.
#ifndef APP_WEBUPGRADESEARCHDIALOG_H
#define APP_WEBUPGRADESEARCHDIALOG_H

#include "app/GeneralDialog.h"
#include "ivra/AnyIPSettingsListener.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <atomic>
#include <mutex>

class AnyIPSettingsPublisher;
class DemoApp;
class UIWebUpdateFinderMessage;
struct UITimerHandle;

class WebUpgradeSearchDialog : public GeneralDialog, public AnyIPSettingsListener {
public:
    enum : int {
        LAYOUT = 114,
        TITLE_STRING = 1101,
        SEARCHING_STRING = 611,
        PROGRESS_STRING = 167,
        NO_NEW_SOFTWARE_STRING = 351,
        NO_RESPONSE_STRING = 160,
        DOWNLOADING_STRING = 242,
        DOWNLOAD_PROGRESS_STRING = 524,
        LOADED_STRING = 871,
        DOWNLOADED_STRING = 237,
        REBOOT_NOTICE_STRING = 859,
        LOAD_FAILED_STRING = 1114,
        CANCEL_QUESTION_STRING = 1108,
        START_TIMER_ID = 0,
        START_DELAY_MS = 1000,
        CLOSE_TIMER_ID = 1,
        CLOSE_DELAY_MS = 10000,
        START_ATTEMPTS = 5,
        START_RETRY_MS = 15000,
    };
    // Results of doModal besides -1 (not shown).
    enum : int { SEARCH_ENDED = 0, LEFT_FOR_STANDBY = 1, CANCELLED = 2 };
    // The UI message (type) that ipSettingsUpdated posts to the dialog for a lost network.
    static constexpr int NETWORK_LOST_MESSAGE_TYPE = 0x20E1;

    // On the application's preferences.
    WebUpgradeSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    WebUpgradeSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences);
    ~WebUpgradeSearchDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    // Deregisters from the IP settings publisher, then GeneralDialog::destroy.
    void destroy() override;
    // GeneralDialog::init, the widgets, the start timer and the IP settings listener.
    void init() override;

    // AnyIPSettingsListener: any thread.
    void ipSettingsUpdated(const IPParams& params) override;

    SVGTextBox& title() { return m_title; }
    SVGTextBox& messageText() { return m_message; }
    SVGTextBox& progressText() { return m_progressLabel; }
    SVGProgressBar& progressBar() { return m_progress; }
    // The number of start attempts made so far.
    // Any thread (tests read it while the UI thread waits between attempts).
    int startAttempts() const { return m_attempts.load(); }
    bool isListeningToIPSettings() const;

    // String 611 formatted with the build date and time ("%s" placeholders only).
    static UString searchingText(const UString& format, const char* buildId);

private:
    void onStartTimer();
    void onUpdateFinderMessage(const UIWebUpdateFinderMessage& message);
    void onNetworkLost();
    void exit();
    // Runs prompt 859 until "OK", then activates the image and resets the receiver; a failed
    // activation shows 1114 and arms the close timer instead.
    void activateAndReset();
    void onStandbyKey();
    void showUpdateOk();
    bool askCancel();
    void setMessage(int stringId);
    void armCloseTimer();
    // Deregisters from the IP settings publisher, when registered.
    void stopListening();
    void killTimers();

    SVGTextBox m_title;
    SVGTextBox m_message;
    SVGTextBox m_progressLabel;
    SVGProgressBar m_progress;
    UITimerHandle* m_startTimer = nullptr;
    UITimerHandle* m_closeTimer = nullptr;
    std::atomic<int> m_attempts{0};
    // The publisher registered with and the handle that network reports are posted to, both set
    // on the UI thread and read on the publisher's thread: guarded by m_listenLock. No publisher:
    // not listening (before init, and from the start of destroy).
    mutable std::mutex m_listenLock;
    AnyIPSettingsPublisher* m_publisher = nullptr;
    CountedPointerOfUIMessageTargetPtr m_reportTarget;
};

#endif
