// FrontPanelDisplay: the application's front panel: the four-character display and the lights,
// driven through the control interface's panel and LED calls.
//
// Texts are shown in the display's four places: a longer text shows its first four characters,
// a shorter one is padded with blanks so nothing of the text before stays lit. A service number
// shows as the panel's four-digit number ("0007"); a number outside 0 to 9999 blanks the panel.
// The lights have numbers of ours; the board's own light (ZAZ_FP_LED, the only one the simulated
// panel has) is the watching-a-broadcast light, so it is lit while a service plays and dark in
// standby. Each call answers whether the panel took it (false with no panel).
//
// UI thread only.
#ifndef APP_FRONTPANELDISPLAY_H
#define APP_FRONTPANELDISPLAY_H

#include "porting/system/zaz_front_panel.h"
#include "utilities/UString.h"

#include <string>

class DemoServiceList;
class IVRAControlInterface;
class UIFramework;

class FrontPanelDisplay {
public:
    enum : int { PLACES = 4, MAXIMUM_NUMBER = 9999 };
    enum Led : unsigned {
        LED_RECORD = 1,
        LED_TIMERS = 2,
        LED_PLAYBACK = 3,
        LED_DISK_ACTIVITY = 4,
        LED_REWIND = 5,
        LED_PAUSE = 6,
        LED_FORWARD = 7,
        LED_DOLBY = 8,
        LED_WATCHING_DVB_SERVICE = ZAZ_FP_LED,
    };

    // framework: where showString(int) finds the UI texts (null: those show nothing).
    FrontPanelDisplay(IVRAControlInterface& control, UIFramework* framework);

    bool setTimersLed(bool on) { return setLed(LED_TIMERS, on); }
    bool setRecordLed(bool on) { return setLed(LED_RECORD, on); }
    bool setPlaybackLed(bool on) { return setLed(LED_PLAYBACK, on); }
    bool setDiskActivityLed(bool on) { return setLed(LED_DISK_ACTIVITY, on); }
    bool setWatchingDvbServiceLed(bool on) { return setLed(LED_WATCHING_DVB_SERVICE, on); }
    bool setDolbyLed(bool on) { return setLed(LED_DOLBY, on); }
    // Speed below 0: the rewind light; 0: pause; above 0: forward. The other two go off.
    bool setTrickmodeLeds(int speed);
    bool setTrickmodeLedsOff();

    bool showString(const UString& text);
    // The UI text of that id; an id without a text shows nothing and answers false.
    bool showString(int stringId);
    bool showBlank();
    // Hours and minutes of the seconds, "%02d%02d" (hours beyond 99 keep their last two digits).
    bool showArchivingPosition(int seconds);
    // The service's channel number, or a blank panel for a number the panel cannot show.
    bool showServiceNumber(int number);
    // The channel number of that service-list index, or a blank panel for an index outside the
    // list (what the application shows for its current service).
    bool showService(const DemoServiceList& services, int serviceIndex);

    // What the application last asked of a light (the board may not have it).
    bool isLedOn(Led led) const;
    // The four places of the last text asked for ("" after showBlank).
    const std::string& lastText() const { return m_text; }

private:
    bool setLed(Led led, bool on);
    bool showText(const std::string& text);

    IVRAControlInterface& m_control;
    UIFramework* m_framework;
    unsigned m_ledsOn = 0;  // bit n: light n
    std::string m_text;
};

#endif
