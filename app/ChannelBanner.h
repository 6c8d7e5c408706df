// ChannelBanner: the banner shown over live television when the service changes or the viewer asks
// (navigation codes 0 and 4: closing by itself or not; 1 and 2: after a programme change, closing
// by itself). Layout 111 "DialogTVBannerNoSynopsis.svg": the service's number and name and the
// clock in the title bar; the present event's times ("hh:mm - hh:mm", local), name and progress;
// the following event's times and name; the marks of a scrambled service or event, of subtitles
// and of audio description on the present event. Without guide data the present row reads
// "No information available" (string 584).
//
// The service is the one the main picture's navigation record asks for, read through the tuner
// manager and the application tuner's service list; the events come from the guide's present and
// following data. "info" opens the synopsis pane (ChannelSynopsisDialog) with the present event's
// name, times and description; with it open the banner no longer closes by itself. Keys the banner
// hands to the application (channel up, digits, ...) may change the service: the banner shows the
// new one at once and, closing by itself, waits its 5000 ms again. Each clock tick also refreshes
// the events. "right" and "left" open the event information (EventInformationDialog) over the
// banner for the "Next:" and "Now:" event; while it is open they switch between the two in
// place, a clock tick brings its event up to date, and any other key closes it and then acts on
// the banner as it would have (exit closes the banner too). The banner does not close by itself
// while the information is open. "menu" and the guide keys ("epg", and the MHEG guide key the
// remote's "epg" is first offered as) close the banner and go back to the head of the UI queue:
// the menu or the guide opens over the picture, not over the banner. UI thread only.
#ifndef APP_CHANNELBANNER_H
#define APP_CHANNELBANNER_H

#include "app/Banner.h"
#include "slx/guide/ServiceEvent.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

class AnyNowNextDataProvider;
class EventInformationDialog;
class Guidance;

class ChannelBanner : public Banner {
public:
    enum : int {
        LAYOUT = 111,
        NO_INFORMATION_STRING = 584,
        SCRAMBLED_IMAGE = 227,
        SUBTITLES_IMAGE = 160,
        AUDIO_DESCRIPTION_IMAGE = 83,
        NOW_STRING = 857,
        NEXT_STRING = 83,
        KEY_LEFT = 524,
        KEY_RIGHT = 525,
    };

    ChannelBanner(UIFramework& framework, SVGContext& context, AnyBannerApplication& application, AnyNowNextDataProvider& guide, bool autoDismissal);
    ~ChannelBanner() override;

    // Whether a navigation code asks for the channel banner, and whether it then closes by itself.
    static bool isChannelBannerCode(int code);
    static bool autoDismissesFor(int code);

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool handleKeyPress(const UIKeyPressMessage& key) override;
    bool onShowFirst(const UIKeyPressMessage& key) override;

    // Reads the service and its events again and shows them.
    void displayService();

    // The service-list index shown; -1 for none.
    int shownService() const { return m_service; }
    const ServiceEvent& presentEvent() const { return m_present; }
    SVGTextBox& numberBox() { return m_number; }
    SVGTextBox& nameBox() { return m_name; }
    SVGTextBox& nowTimeBox() { return m_nowTime; }
    SVGTextBox& nowNameBox() { return m_nowName; }
    SVGTextBox& nextTimeBox() { return m_nextTime; }
    SVGTextBox& nextNameBox() { return m_nextName; }
    SVGProgressBar& progressBar() { return m_progress; }
    bool isScrambledShown() const { return m_scrambled.isCreated(); }
    bool isSubtitlesShown() const { return m_subtitles.isCreated(); }
    bool isAudioDescriptionShown() const { return m_audioDescription.isCreated(); }
    // The event information while it is open over the banner; null otherwise.
    EventInformationDialog* eventInformation() const { return m_information; }

private:
    UString eventTimes(const ServiceEvent& event) const;
    void showMark(SVGImage& image, const char* place, int imageId, bool shown);
    void showEvents();
    // Runs the event information for the following (next) or the present event until a key other
    // than left or right closes it; that key is then handled by the banner.
    bool onEventInformation(bool next);
    void showInformationFor(bool next);
    UString eventPrefix(bool next);
    Guidance guidanceOf(const ServiceEvent& event);

    AnyNowNextDataProvider& m_guide;
    int m_service = -1;
    int m_handle = -1;
    bool m_serviceScrambled = false;
    ServiceEvent m_present;
    ServiceEvent m_following;
    SVGTextBox m_number;
    SVGTextBox m_name;
    SVGTextBox m_nowTime;
    SVGTextBox m_nowName;
    SVGTextBox m_nextTime;
    SVGTextBox m_nextName;
    SVGProgressBar m_progress;
    SVGImage m_scrambled;
    SVGImage m_subtitles;
    SVGImage m_audioDescription;
    EventInformationDialog* m_information = nullptr;
    bool m_informationNext = false;
};

#endif
