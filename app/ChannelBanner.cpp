/*
 * Shows the current service with its present and following events, and runs the event information
 * over them. displayService() finds the service and its handle, then calls showEvents(), which
 * queries the guide with that handle and fills the rows, progress and marks. Handled keys repeat
 * the whole path, while a clock tick repeats just the events part. m_present and m_following are
 * shared by the rows, the synopsis and the information dialog, so they must be current before any
 * of these is shown.
 */
#include "app/ChannelBanner.h"

#include "app/AnyBannerApplication.h"
#include "app/AppKeys.h"
#include "app/ChannelSynopsisDialog.h"
#include "app/EventInformationDialog.h"
#include "app/TimeDateServices.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceNavigationInfo.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/tables/Guidance.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"

#include <string>

ChannelBanner::ChannelBanner(UIFramework& framework, SVGContext& context, AnyBannerApplication& application, AnyNowNextDataProvider& guide,
                             bool autoDismissal)
    : Banner(framework, context, LAYOUT, application, autoDismissal),
      m_guide(guide),
      m_number(framework, context),
      m_name(framework, context),
      m_nowTime(framework, context),
      m_nowName(framework, context),
      m_nextTime(framework, context),
      m_nextName(framework, context),
      m_progress(framework, context),
      m_scrambled(framework, context),
      m_subtitles(framework, context),
      m_audioDescription(framework, context) {}

ChannelBanner::~ChannelBanner() {
    if (isCreated()) destroy();
}

bool ChannelBanner::isChannelBannerCode(int code) { return code == 0 || code == 1 || code == 2 || code == 4; }

bool ChannelBanner::autoDismissesFor(int code) { return code != 4; }

void ChannelBanner::init() {
    Banner::init();
    // Read, never chosen: every text is drawn in the plain state.
    SVGTextBox* boxes[] = {&m_number, &m_name, &m_nowTime, &m_nowName, &m_nextTime, &m_nextName};
    const char* places[] = {"channelNumber", "channelName", "nowTime", "nowName", "nextTime", "nextName"};
    // The two arrays are paired by index, and the bound must match their length. Boxes that
    // already exist are skipped, so init() does not create them twice.
    for (int i = 0; i < 6; ++i) {
        if (boxes[i]->isCreated()) continue;
        boxes[i]->setFocus(false);
        create(*boxes[i], UString(places[i]), UString(), 1);
    }
    if (!m_progress.isCreated()) create(m_progress, UString("progressBar"));
    displayService();
}

void ChannelBanner::destroy() {
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_number, &m_name, &m_nowTime, &m_nowName, &m_nextTime, &m_nextName, &m_progress,
                                                        &m_scrambled, &m_subtitles, &m_audioDescription}) {
        if (w->isCreated()) w->destroy();
    }
    Banner::destroy();
}

void ChannelBanner::displayService() {
    // Reset first, so that a missing tuner manager, tuner, list or record leaves an empty banner
    // and not the previous service.
    m_service = -1;
    m_handle = -1;
    m_serviceScrambled = false;
    DemoServiceList* list = nullptr;
    if (m_tunerManager != nullptr) {
        const ServiceNavigationInfo* record = m_tunerManager->serviceNavigator(m_tunerManager->getTunerForMainDisplayNavigation());
        AppTuner* tuner = m_tunerManager->getTuner();
        if (tuner != nullptr) list = tuner->getUIServiceList();
        // The requested index is used just when it lies inside the current list. A negative one,
        // or one past the end, counts as no service.
        if (record != nullptr && list != nullptr && record->getRequestedService() >= 0 && record->getRequestedService() < list->size()) {
            m_service = record->getRequestedService();
        }
    }
    // m_service is set only where list was found non-null, so list needs no further check in this
    // branch.
    if (m_service >= 0) {
        m_handle = list->handle(m_service);
        m_serviceScrambled = list->queryServiceEncryption(m_service);
        if (m_number.isCreated()) m_number.setText(UString(std::to_string(list->rsn(m_service)).c_str()));
        if (m_name.isCreated()) m_name.setText(list->name(m_service));
    } else {
        if (m_number.isCreated()) m_number.setText(UString());
        if (m_name.isCreated()) m_name.setText(UString());
    }
    showEvents();
}

UString ChannelBanner::eventTimes(const ServiceEvent& event) const {
    if (!event.valid()) return UString();
    UString times = TimeDateServices::getLocalTimeString(m_framework, event.startTime());
    // An empty start time ends the work here, so the row stays blank and does not show a lone " -
    // ".
    if (times.byteLength() == 0) return times;
    times += UString(" - ");
    times += TimeDateServices::getLocalTimeString(m_framework, event.endTime());
    return times;
}

// Acts just when the wanted state differs from the current one, so calling it on each tick does
// not recreate a mark already shown. The image's existence is itself the record that the mark is
// visible.
void ChannelBanner::showMark(SVGImage& image, const char* place, int imageId, bool shown) {
    if (image.isCreated() && !shown) image.destroy();
    if (!image.isCreated() && shown) create(image, UString(place), imageId);
}

void ChannelBanner::showEvents() {
    m_present = ServiceEvent();
    m_following = ServiceEvent();
    // After a failed query both events are reset, so nothing it may have written into them is
    // shown.
    if (m_handle >= 0 && !m_guide.queryNowNext(m_handle, m_present, m_following)) {
        m_present = ServiceEvent();
        m_following = ServiceEvent();
    }
    if (m_nowName.isCreated()) {
        // Three cases: a valid event shows its name, a service without one shows the
        // no-information string, and no service leaves the row blank.
        if (m_present.valid()) m_nowName.setText(m_present.name());
        else if (m_service >= 0) m_nowName.setText(NO_INFORMATION_STRING);
        else m_nowName.setText(UString());
    }
    if (m_nowTime.isCreated()) m_nowTime.setText(eventTimes(m_present));
    if (m_nextName.isCreated()) m_nextName.setText(m_following.valid() ? m_following.name() : UString());
    if (m_nextTime.isCreated()) m_nextTime.setText(eventTimes(m_following));
    unsigned percentage = 0;
    if (m_present.valid() && TimeDateServices::isTimeKnown(m_framework)) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        long long start = m_present.startTime().cTime32();
        long long length = (long long)m_present.endTime().cTime32() - start;
        long long now = control != nullptr ? (long long)control->getCurrentDateTime().cTime32() : start;
        // With start 1000, length 3600 and now 1900 this gives 900 * 100 / 3600 = 25. At or past
        // the end it is 100. It stays 0 before the start, for a length of zero or less, and
        // without a control interface, where now equals start.
        if (length > 0 && now > start) percentage = unsigned(now - start >= length ? 100 : (now - start) * 100 / length);
    }
    if (m_progress.isCreated()) m_progress.setPercentage(percentage);
    showMark(m_scrambled, "iconScrambled", SCRAMBLED_IMAGE, m_serviceScrambled || (m_present.valid() && m_present.isScrambled()));
    showMark(m_subtitles, "iconSubtitles", SUBTITLES_IMAGE, m_present.valid() && m_present.dvbSubtitles());
    showMark(m_audioDescription, "iconAD", AUDIO_DESCRIPTION_IMAGE, m_present.valid() && m_present.audioDescription());
}

bool ChannelBanner::onShowFirst(const UIKeyPressMessage&) {
    disableDisappear();
    UString title, text;
    if (m_present.valid()) {
        title = m_present.name();
        text = m_present.description();
    }
    // Covers both a missing event and one without a description. In the first case the title stays
    // empty as well.
    if (text.byteLength() == 0 && m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(NO_INFORMATION_STRING, text);
    setSynopsisDialog(new ChannelSynopsisDialog(m_framework, m_context, title, eventTimes(m_present), text));
    showSynopsisDialog();
    return true;
}

UString ChannelBanner::eventPrefix(bool next) {
    UString word;
    if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(next ? NEXT_STRING : NOW_STRING, word);
    return word + ":";
}

Guidance ChannelBanner::guidanceOf(const ServiceEvent& event) {
    Guidance guidance;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // A failed lookup returns a new Guidance, so the caller does not get one that the call may
    // have partly filled.
    if (control == nullptr || !event.valid() || !control->getGuidance(event, guidance)) return Guidance();
    return guidance;
}

void ChannelBanner::showInformationFor(bool next) {
    // The choice is remembered even with no dialog open. A clock tick passes it back in, so the
    // refresh keeps to the event the viewer last chose.
    m_informationNext = next;
    const ServiceEvent& event = next ? m_following : m_present;
    if (m_information != nullptr) m_information->changeEvent(event, eventPrefix(next), guidanceOf(event));
}

bool ChannelBanner::onEventInformation(bool next) {
    disableDisappear();
    const ServiceEvent& first = next ? m_following : m_present;
    EventInformationDialog information(m_framework, m_context, first, eventPrefix(next), guidanceOf(first));
    // Points at a local object so that clock ticks handled during the modal loop can update it. It
    // must be null again before this method returns.
    m_information = &information;
    m_informationNext = next;
    // Stays -1 when the dialog cannot be created, and then no closing key is passed on below.
    int key = -1;
    if (information.create()) {
        information.init();
        for (;;) {
            key = information.doModalNoInit();
            // Left and right change the event and run the same dialog again, without destroying
            // it, so init() is called just once.
            if (key == KEY_RIGHT || key == KEY_LEFT) {
                showInformationFor(key == KEY_RIGHT);
                continue;
            }
            break;
        }
        information.destroy();
    }
    m_information = nullptr;
    // The banner may have been destroyed while the dialog ran. In that case neither its timer nor
    // the closing key may be touched.
    if (!isCreated()) return true;
    // Restarts the wait that was stopped on entry, except while the synopsis is shown, which keeps
    // the banner open.
    if (isAutoDismissing() && !isSynopsisShown()) enableDisappear();
    // The key that closed the information acts on the banner as if pressed there.
    if (key >= 0) {
        UIKeyPressMessage closing{ZAZ_keypressId(key)};
        // The loop above consumes left and right, so this key is neither and does not open the
        // information again.
        handleMessage(closing);
    }
    return true;
}

bool ChannelBanner::handleKeyPress(const UIKeyPressMessage& key) {
    if (int(key.key()) == KEY_RIGHT || int(key.key()) == KEY_LEFT) return onEventInformation(int(key.key()) == KEY_RIGHT);
    bool handled = Banner::handleKeyPress(key);
    // The base class may have closed the banner in response to the key, so there may be nothing
    // left to redraw or time.
    if (!isCreated()) return handled;
    displayService();
    if (isAutoDismissing() && !isSynopsisShown()) enableDisappear();
    return handled;
}

bool ChannelBanner::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        // The full-screen screens open once the banner has gone: opened from under it, they would
        // leave it on the screen (a film the browser plays would show it until the film ends).
        if (key.key() == AppKeys::MENU || key.key() == AppKeys::EPG || key.key() == AppKeys::MHEG_EPG || key.key() == AppKeys::MEDIA_BROWSER)
            return dismissAndRelayMessage(key);
    }
    // The clock's tick also brings the events up to date (the present one may have ended).
    if (message.type() == UITimerMessage::MessageType && message.target() == this && message.id() == CLOCK_TIMER_ID) {
        showEvents();
        showInformationFor(m_informationNext);
    }
    return Banner::handleMessage(message);
}
