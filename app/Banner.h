// Banner: the base of the information banners over the picture. It shows the clock in its layout's
// "currentTime" place (right-aligned "hh:mm", left empty while the broadcast year is before 2001),
// refreshed every 30000 ms by a one-shot timer (id 1) that each refresh arms again, and, when made
// auto-dismissing, closes itself 5000 ms after it opened (timer id 2). A derived banner may show a
// synopsis dialog of its own making; none shows at first.
//
// Its keys: "info" opens the synopsis (onShowFirst) or, with one shown, closes the synopsis and
// the banner; "volume_up", "volume_down", "mute", "yellow", "exit", "power" and "aux" close the
// banner and put the same key at the head of the UI queue, so that what runs next acts on it;
// "wide" goes to the application's wide-key handler; every other key goes to the application's
// key handler (handleKeyPress). Closing the banner ends its modal run with 0. UI thread only.
#ifndef APP_BANNER_H
#define APP_BANNER_H

#include "app/SVGWidgetDialog.h"

class AnyBannerApplication;
class AnyTunerManager;
class SVGTextBox;
class UIKeyPressMessage;
struct UITimerHandle;

class Banner : public SVGWidgetDialog {
public:
    enum : int {
        CLOCK_TIMER_ID = 1,
        DISMISS_TIMER_ID = 2,
        CLOCK_PERIOD_MS = 30000,
        DISMISS_MS = 5000,
        // The first broadcast year the clock is shown for.
        FIRST_CLOCK_YEAR = 2001,
    };
    // The keys the base acts on.
    enum : int {
        KEY_EXIT = 528,
        KEY_YELLOW = 531,
        KEY_POWER = 543,
        KEY_VOLUME_UP = 544,
        KEY_VOLUME_DOWN = 545,
        KEY_MUTE = 546,
        KEY_AUX = 552,
        KEY_INFO = 556,
        KEY_WIDE = 559,
    };

    Banner(UIFramework& framework, SVGContext& context, int layout, AnyBannerApplication& application, bool autoDismissal);
    // Stops the timers and deletes a synopsis still shown.
    ~Banner() override;

    // The clock box at "currentTime" with its first time and timer; the dismiss timer when
    // auto-dismissing.
    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // Keys not taken by handleMessage: handleKeyPress.
    bool onKeyPress(const UIKeyPressMessage& key) override;
    // Stops both timers, closes the synopsis and destroys the banner's windows.
    void destroy() override;

    // Hands the key to the application's key handler; its result.
    virtual bool handleKeyPress(const UIKeyPressMessage& key);
    // The info key with no synopsis shown.
    virtual bool onShowFirst(const UIKeyPressMessage& key) = 0;

    // "hh:mm" of the local time in the clock box, unless the broadcast year is before 2001.
    void displayTime();
    void disableDisappear();
    // Arms the 5000 ms dismiss timer again (whether or not the banner auto-dismisses).
    void enableDisappear();
    // Creates and shows the synopsis dialog given by setSynopsisDialog; nothing without one.
    void showSynopsisDialog();
    // Closes and deletes the synopsis dialog, then updates the display.
    void hideSynopsisDialog();
    // Closes the synopsis, ends the banner with 0 and puts the key at the head of the UI queue.
    bool dismissAndRelayMessage(const UIKeyPressMessage& key);
    // Closes the synopsis and ends the banner with 0.
    void dismiss();

    bool isSynopsisShown() const { return m_synopsis != nullptr && m_synopsis->isCreated(); }
    bool isAutoDismissing() const { return m_autoDismissal; }
    bool isDismissPending() const { return m_dismissTimer != nullptr; }
    bool isClockPending() const { return m_clockTimer != nullptr; }
    // The viewer's choice, read when the banner was made, of a banner with its synopsis.
    bool isSynopsisPreferred() const { return m_synopsisPreferred; }
    SVGTextBox* clock() const { return m_clock; }
    SVGDialog* synopsisDialog() const { return m_synopsis; }

protected:
    // Takes the dialog; one given before is closed and deleted.
    void setSynopsisDialog(SVGDialog* dialog);
    bool onInfoKey(const UIKeyPressMessage& key);
    void onUpdateTime();

    AnyBannerApplication& m_application;
    AnyTunerManager* m_tunerManager;

private:
    void stopTimers();

    bool m_autoDismissal;
    bool m_synopsisPreferred;
    SVGTextBox* m_clock = nullptr;
    SVGDialog* m_synopsis = nullptr;
    UITimerHandle* m_clockTimer = nullptr;
    UITimerHandle* m_dismissTimer = nullptr;
};

#endif
