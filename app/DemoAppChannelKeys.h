// DemoAppChannelKeys: the menu application's channel keys while no dialog holds them:
// "program_up" (547) and "program_down" (548) step to the next and previous visible service of
// the application tuner's current view, wrapping round at its ends; the digit keys (512 to 521)
// make a channel number of up to three digits, chosen when the third digit comes, on "select",
// or when NUMBER_TIMEOUT_MS pass without a further digit (the UI timer NUMBER_TIMER_ID, addressed
// to this target). A number is looked for in the current view, then among all services; a number
// no service has, or one whose service may not be chosen by number, changes nothing. The entry's
// listener hears the digits typed after each digit, and no digits once the entry ends.
// "previous" (561) goes back to the service watched before the present one (the main picture's
// previous service): pressed again it returns, so the viewer flips between two channels. With no
// previous service it changes nothing.
//
// Each change goes through the tuner manager for the main picture, with the authorisation method
// (the application's PIN entry) for a locked service: a refused PIN leaves the service as it was.
// The change listener hears before each change is asked for and after each that changed the main
// picture's service, whether a key made it or the number entry's time-out.
//
// UI thread only.
#ifndef APP_DEMOAPPCHANNELKEYS_H
#define APP_DEMOAPPCHANNELKEYS_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <cstdlib>
#include <functional>
#include <string>

class AnyTunerManager;
class AuthorisationMethod;
class ServiceListView;
struct UITimerHandle;

class DemoAppChannelKeys : public UIMessageTarget {
public:
    enum : int { NUMBER_TIMER_ID = 1, NUMBER_TIMEOUT_MS = 2000, MAXIMUM_DIGITS = 3 };

    // pin: asked for locked services; null lets every service through.
    DemoAppChannelKeys(UIFramework& framework, AnyTunerManager& tuners, AuthorisationMethod* pin);
    ~DemoAppChannelKeys() override;

    // Hears the digits of an open entry ("" when it ends); null hears nothing.
    using EntryListener = std::function<void(const std::string& digits)>;
    void setEntryListener(EntryListener listener) { m_listener = std::move(listener); }
    // Hears `changed` false before a change is asked for, true after one that changed the service
    // of the main picture; null hears nothing.
    using ChangeListener = std::function<void(bool changed)>;
    void setChangeListener(ChangeListener listener) { m_changeListener = std::move(listener); }

    // A channel key: true when taken (also when it changed nothing).
    bool onKey(ZAZ_keypressId key);
    // The number entry's timer.
    bool handleMessage(const UIAnyMessage& message) override;

    // The digits typed so far as a number; -1 when no entry is open.
    int pendingNumber() const { return m_typed.empty() ? -1 : std::atoi(m_typed.c_str()); }
    // Chooses the number typed so far (what the timer does); false when no entry was open or no
    // service took the number.
    bool completeNumber();
    // Ends an open entry without choosing.
    void cancelNumber();
    // Steps through the current view; false when the view is empty or the change was refused.
    bool step(bool up);
    // Chooses a service by channel number; false when no service has it or the change was refused.
    bool selectNumber(int number);
    // Goes back to the previous service; false when there is none or the change was refused.
    bool selectPrevious();
    // The service of a handle, at its place in the current view, else among all services.
    bool selectHandle(int handle);

private:
    ServiceListView* currentView();
    int currentService() const;
    bool change(int viewIndex, ServiceListView* view);
    bool choose(int service);
    void stopTimer();

    AnyTunerManager& m_tuners;
    AuthorisationMethod* m_pin;
    void tell();

    std::string m_typed;  // the digits typed so far, leading zeros kept; empty while no entry is open
    EntryListener m_listener;
    ChangeListener m_changeListener;
    UITimerHandle* m_timer = nullptr;
};

#endif
