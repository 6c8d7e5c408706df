/*
 * Shows the state of a playback in a banner: speed, event name, elapsed time and progress. Whether
 * it serves a recording or timeshifted viewing is settled at construction and selects the layout,
 * the texts and the meaning of the times. displayEvent redraws the contents from the DVR and the
 * tuner manager; it runs at the end of init, on every refresh tick and after keys sent through
 * passOn. The refresh timer is re-armed after each tick until playback ends or the banner closes.
 */
#include "app/PlaybackBanner.h"

#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DvrHelper.h"
#include "app/EventInformationDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/tables/Guidance.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/playbackbanner", false);

UString lookup(UIFramework& framework, int id) {
    UString text;
    if (framework.resourceManager() != nullptr) framework.resourceManager()->lookupString(id, text);
    return text;
}

}  // namespace

// Layout and m_timeshifted are both read from the tuner manager here and not updated later, so
// they must keep agreeing for the life of the banner.
PlaybackBanner::PlaybackBanner(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, bool autoDismissal)
    : Banner(framework, context, tuners.isInTimeshiftedPlayback() ? TIMESHIFT_LAYOUT : PLAYBACK_LAYOUT, app, autoDismissal),
      m_app(app),
      m_helper(helper),
      m_tuners(tuners),
      m_timeshifted(tuners.isInTimeshiftedPlayback()),
      m_title(framework, context),
      m_channel(framework, context),
      m_icon(framework, context),
      m_factor(framework, context),
      m_event(framework, context),
      m_played(framework, context),
      m_buffer(framework, context),
      m_progress(framework, context),
      m_duration(framework, context) {}

PlaybackBanner::~PlaybackBanner() {
    if (isCreated()) destroy();
    // Needed even after destroy, as a banner that is not created skips that call; a second stop
    // does nothing because the handle is then null.
    stopRefreshTimer();
    delete m_helpBar;
}

// Speeds are in thousandths of normal speed, negative for reverse. The exact values are tested
// before the ranges, so what reaches the last line lies strictly between -1000 and 1000 and is not
// 0: 500 gives slow forward, -250 slow rewind.
int PlaybackBanner::speedIcon(int speed) {
    if (speed == 0) return ICON_PAUSE;
    if (speed == 1000) return ICON_PLAY;
    if (speed == -1000) return ICON_REVERSE_PLAY;
    if (speed > 1000) return ICON_FFWD;
    if (speed < -1000) return ICON_REWIND;
    return speed > 0 ? ICON_SLOW_FFWD : ICON_SLOW_REWIND;
}

// The sign is dropped because the icon already shows the direction: 2000 and -2000 both give "x2".
// Below normal speed only a half, a quarter and an eighth have a text; other values, like pause,
// give an empty one.
std::string PlaybackBanner::speedFactor(int speed) {
    if (speed == 0) return std::string();
    if (speed == 1000 || speed == -1000) return "x1";
    if (speed > 1000) return "x" + std::to_string(speed / 1000);
    if (speed < -1000) return "x" + std::to_string(-(speed / 1000));
    switch (speed < 0 ? -speed : speed) {
    case 500: return "x\xC2\xBD";
    case 250: return "x\xC2\xBC";
    case 125: return "x1/8";
    default: return std::string();
    }
}

// Below an hour the text has minutes and seconds, from there on hours and minutes with the seconds
// dropped: 75 gives "01m15s", 3725 gives "01h02m".
std::string PlaybackBanner::timeText(int seconds) {
    char text[32];
    if (seconds < 3600) std::snprintf(text, sizeof text, "%02d%c%02d%c", seconds / 60, 'm', seconds % 60, 's');
    else std::snprintf(text, sizeof text, "%02d%c%02d%c", seconds / 3600, 'h', (seconds % 3600) / 60, 'm');
    return text;
}

void PlaybackBanner::init() {
    Banner::init();
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // May stay null; the methods that query the DVR test for that first.
    m_dvr = control != nullptr ? control->dvr() : nullptr;
    if (const RectangleDescription* r = place("dialogTitle")) {
        if (!m_title.isCreated()) {
            for (int state = 0; state < 4; ++state) m_title.setSVGName(SVGWindow::WIDGET_STATE(state), TITLE_LAYOUT);
            m_title.overrideTextColours(r->strokeColour, r->fillColour);
            m_title.setFocus(false);
            m_title.create(0, lookup(m_framework, m_timeshifted ? TIMESHIFTING_STRING : NOW_PLAYING_STRING), r->rect, 1, this);
        }
    }
    SVGTextBox* boxes[] = {&m_channel, &m_played, &m_event, &m_duration};
    const char* places[] = {"channelName", "playedText", "eventName", "durationText"};
    for (int i = 0; i < 4; ++i) {
        if (boxes[i]->isCreated()) continue;
        boxes[i]->setFocus(false);
        create(*boxes[i], UString(places[i]), UString(), 1);
    }
    if (const RectangleDescription* r = place("helpBar")) {
        // The help bar object is made once and outlives destroy, which only takes its window down;
        // the destructor deletes it.
        if (m_helpBar == nullptr) m_helpBar = new SVGHelpBar(m_framework, m_context, -1);
        m_helpBar->create(*r, this);
        m_helpBar->setPane(0, MENU_BUTTON_IMAGE, MANAGE_CHAPTERS_STRING, 0);
        m_framework.updateDisplay();
    }
    if (m_timeshifted) {
        if (!m_buffer.isCreated()) {
            m_buffer.setFocus(false);
            create(m_buffer, UString("recordDurationText"), UString(), 1);
        }
        // In timeshift this box holds a fixed label, and displayEvent puts the running time in the
        // duration box instead.
        if (m_played.isCreated()) m_played.setText(TIMESHIFT_STRING);
    }
    if (!m_progress.isCreated()) {
        for (int state = 0; state < 4; ++state) m_progress.setSVGName(SVGWindow::WIDGET_STATE(state), PROGRESS_LAYOUT);
        create(m_progress, UString("progressBar"));
    }
    // Comes after the widgets are created, since displayEvent fills only those that exist; the
    // timer then keeps them current.
    displayEvent();
    startRefreshTimer();
}

void PlaybackBanner::destroy() {
    // The timer stops first, so that no tick is left pending for a banner whose widgets are gone.
    stopRefreshTimer();
    hideSynopsisDialog();
    if (m_helpBar != nullptr && m_helpBar->isCreated()) m_helpBar->destroy();
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_title, &m_channel, &m_icon, &m_factor, &m_event, &m_played, &m_buffer, &m_progress, &m_duration}) {
        if (w->isCreated()) w->destroy();
    }
    Banner::destroy();
}

// In timeshift a negative position becomes a positive distance, so -90 gives 90; zero, a positive
// position or a failed query gives 1. For a recording the position is returned as it is, with 0 on
// failure.
int PlaybackBanner::getPlayedTime() {
    int position = 0;
    if (m_dvr == nullptr || !m_dvr->queryPlaybackPosition(position)) position = 0;
    if (m_timeshifted) return position < 0 ? -position : 1;
    return position;
}

void PlaybackBanner::displayEvent() {
    const int id = m_helper.getLastPlaybackId();
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    // Without a recording to describe, only the time is refreshed and the other widgets keep what
    // they last showed.
    if (id == -1 || m_dvr == nullptr || !m_dvr->queryRecordingId(id, info, stats)) {
        displayTime();
        return;
    }
    const int speed = m_helper.getRequestedPlaybackSpeed();
    // Icon and factor are taken down and created again on every call, because their image and text
    // follow the requested speed.
    if (m_icon.isCreated()) m_icon.destroy();
    if (m_factor.isCreated()) m_factor.destroy();
    m_shownIcon = speedIcon(speed);
    create(m_icon, UString("speedIcon"), m_shownIcon);
    m_factor.setFocus(false);
    create(m_factor, UString("speedFactor"), UString(speedFactor(speed).c_str()), 1);
    if (m_channel.isCreated()) m_channel.setText(UString(info.serviceName));
    const int played = getPlayedTime();
    const int total = stats.durationSecs;
    if (!m_timeshifted) {
        if (m_event.isCreated()) m_event.setText(UString(info.eventName));
        if (m_played.isCreated()) m_played.setText(UString(timeText(played).c_str()));
        if (m_progress.isCreated()) m_progress.setPercentage(progressShare(played, total));
        if (m_duration.isCreated()) m_duration.setText(UString(timeText(total).c_str()));
    } else {
        UString name, description;
        if (m_tuners.getTimeshiftName(played, name, description)) {
            if (m_event.isCreated()) m_event.setText(name);
            // The cast relies on onShowFirst, which installs an EventInformationDialog. An open
            // synopsis thus follows the playback into the next event.
            if (isSynopsisShown()) static_cast<EventInformationDialog*>(synopsisDialog())->changeEvent(name, description, Guidance());
        } else {
            if (m_event.isCreated()) m_event.setText(UString());
            // No event is known at this point of the buffer, so the synopsis is closed rather than
            // left describing the previous one.
            if (isSynopsisShown()) hideSynopsisDialog();
        }
        const int maximum = m_app.preferences().getMaxTimeshift();
        // The preference is in minutes and the played time in seconds: 120 minutes make a bar of
        // 7200 seconds.
        const int buffer = maximum * 60;
        if (m_progress.isCreated()) m_progress.setPercentage(progressShare(played, buffer));
        if (m_buffer.isCreated()) {
            char text[64];
            // The looked-up text is itself the format, so the string resource must take exactly
            // one integer.
            std::snprintf(text, sizeof text, lookup(m_framework, MINS_STRING).charArray(), maximum);
            m_buffer.setText(UString(text));
        }
        if (m_duration.isCreated()) m_duration.setText(UString(timeText(played).c_str()));
    }
    displayTime();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("shows speed %d icon %d factor '%s' played %d of %d\n", speed, m_shownIcon, speedFactor(speed).c_str(), played,
                              m_timeshifted ? m_app.preferences().getMaxTimeshift() * 60 : total));
}

bool PlaybackBanner::onShowFirst(const UIKeyPressMessage&) {
    // Keeps the banner up while the synopsis is being read.
    disableDisappear();
    const int id = m_helper.getLastPlaybackId();
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    EventInformationDialog* synopsis = nullptr;
    if (id == -1 || m_dvr == nullptr || !m_dvr->queryRecordingId(id, info, stats)) {
        synopsis = new EventInformationDialog(m_framework, m_context, UString(), lookup(m_framework, NO_INFORMATION_STRING), Guidance());
    } else if (info.isTimeshift) {
        UString name, description;
        // If the tuner manager has no name for this point, no synopsis is made and the key still
        // counts as handled.
        if (m_tuners.getTimeshiftName(getPlayedTime(), name, description))
            synopsis = new EventInformationDialog(m_framework, m_context, name, description, Guidance());
    } else {
        synopsis = new EventInformationDialog(m_framework, m_context, UString(info.eventName), UString(info.description), info.guidance);
    }
    if (synopsis != nullptr) {
        setSynopsisDialog(synopsis);
        showSynopsisDialog();
    }
    return true;
}

void PlaybackBanner::startRefreshTimer() {
    // Stopping first ensures that at most one refresh timer is pending, however often this is
    // called.
    stopRefreshTimer();
    m_refreshTimer = m_framework.setTimer(targetHandle(), REFRESH_MS, REFRESH_TIMER_ID);
}

void PlaybackBanner::stopRefreshTimer() {
    if (m_refreshTimer != nullptr) m_framework.killTimer(m_refreshTimer);
    m_refreshTimer = nullptr;
}

void PlaybackBanner::onRefreshTimer() {
    // The timer that brought us here has fired, so its handle is forgotten before closeBanner or
    // startRefreshTimer could try to kill it.
    m_refreshTimer = nullptr;
    if (!m_tuners.isInPlayback()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("playback has ended: the banner closes\n"));
        closeBanner();
        return;
    }
    displayEvent();
    startRefreshTimer();
}

void PlaybackBanner::closeBanner() {
    stopRefreshTimer();
    dismiss();
}

// Automatic disappearance is suspended while the key is handled. The key may close the banner,
// hence the check before anything is redrawn; otherwise the display is refreshed at once, as the
// key may have changed the speed. Disappearance resumes only if no synopsis is open.
bool PlaybackBanner::passOn(const UIKeyPressMessage& key) {
    disableDisappear();
    handleKeyPress(key);
    if (!isCreated()) return true;
    displayEvent();
    if (!isSynopsisShown()) enableDisappear();
    return true;
}

bool PlaybackBanner::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        const int k = int(key.key());
        switch (k) {
        case 579: case 538: case 534: case 539: case 535:  // record, rewind, play, fforward, pause
        case 580:                                          // timers
        case 557: case 560: case 588:                      // menu, epg, the MHEG guide key
        case 522: case 523: case 524: case 525: case 526:  // arrows, OK
        case 558: case 555: case 561:                      // subtitle, favourites, previous
        case 565:                                          // pip
            return passOn(key);
        case 533:  // stop
        case 581:  // playlist
            stopRefreshTimer();
            return dismissAndRelayMessage(key);
        case 547:  // program_up
        case 548:  // program_down
            // In timeshift the request for the channel banner is queued before this banner closes.
            // While a recording plays, the keys are swallowed without effect.
            if (m_timeshifted) {
                m_framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
                closeBanner();
            }
            return true;
        case 646: case 647: case 648:  // user_0 to user_2
            // Unlike passOn, this neither redraws the banner nor touches its automatic
            // disappearance.
            handleKeyPress(key);
            return true;
        case 620:  // back
        case 528:  // exit
            closeBanner();
            return true;
        default:
            if (k >= 512 && k <= 521) return passOn(key);  // digits
            break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this && message.id() == REFRESH_TIMER_ID) {
        onRefreshTimer();
        return true;
    }
    return Banner::handleMessage(message);
}
