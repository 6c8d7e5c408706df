/*
 * Plays the archive as a step machine: m_step names what is under way, and processNextStep() does
 * whatever follows it. Each step either starts the single step timer or waits for a DVR
 * notification about the current recording, and both routes lead back to processNextStep().
 * m_itemIndex picks the recording for titles, playback and the matching of notifications, so it
 * moves on only once a playback has stopped. A second timer refreshes the front panel
 * independently of the steps. Every ending, whether normal, aborted or by key, goes through
 * finish(), which acts once.
 */
#include "app/ArchivePlayer.h"

#include "app/AutoMessagePrompt.h"
#include "app/DialogTextPlace.h"
#include "app/RecordingArchive.h"
#include "app/TimeDateServices.h"
#include "dvr/DvrStatus.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/ArchivePlayer", false);

// Indexed like m_captions: 0 holds the main title or a recording's name, 1 the broadcast date and
// time, 2 the length.
const char* const kCaptionPlaces[3] = {"caption1", "caption2", "caption3"};
const int kStopKey = 533, kPowerKey = 543, kPlayListKey = 581;

}  // namespace

// Host and archive are held by reference and used at every step, so both must outlive the player.
ArchivePlayer::ArchivePlayer(UIFramework& framework, SVGContext& context, AnyArchiveHost& host, RecordingArchive& archive)
    : SVGDialog(framework, context, LAYOUT),
      m_host(host),
      m_archive(archive),
      m_captions{{framework, context}, {framework, context}, {framework, context}} {}

// destroy() clears both timer handles, so the lines after it matter only for a dialog that is not
// created at this point.
ArchivePlayer::~ArchivePlayer() {
    if (isCreated()) destroy();
    stopStepTimer();
    if (m_panelTimer != nullptr) m_framework.killTimer(m_panelTimer);
}

// Hours wrap at 100 to keep four digits, and seconds are dropped: 3725 s gives 1 h and 62 % 60 = 2
// min, "0102". A negative count is shown as 0, since a minus sign would break the format.
UString ArchivePlayer::panelText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", seconds / 3600 % 100, seconds / 60 % 60);
    return UString(text);
}

UString ArchivePlayer::caption(int index) const {
    if (index < 0 || index > 2 || !m_captions[index].isCreated() || !m_captions[index].isVisible()) return UString("");
    return m_captions[index].getText();
}

void ArchivePlayer::init() {
    SVGDialog::init();
    m_host.deselectMainService();
    for (int i = 0; i < 3; ++i) {
        DialogTextPlace::create(*this, m_captions[i], kCaptionPlaces[i], i + 1, UString(""));
        if (m_captions[i].isCreated()) m_captions[i].setVisible(false);
    }
    m_step = STARTING;
    m_itemIndex = 0;
    startStepTimer(FIRST_STEP_MS);
    m_archivingStartMs = m_host.timerClockMs();
    m_panelTimer = m_framework.setTimer(targetHandle(), PANEL_FIRST_MS, PANEL_TIMER_ID);
    setVisible(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("archive of %d recordings starts\n", int(m_archive.items.size())));
}

void ArchivePlayer::destroy() {
    stopStepTimer();
    if (m_panelTimer != nullptr) m_framework.killTimer(m_panelTimer);
    m_panelTimer = nullptr;
    for (auto& c : m_captions) {
        if (c.isCreated()) c.destroy();
    }
    SVGDialog::destroy();
}

// Replaces a pending step, so at most one is ever due.
void ArchivePlayer::startStepTimer(unsigned ms) {
    stopStepTimer();
    m_stepTimer = m_framework.setTimer(targetHandle(), ms, STEP_TIMER_ID);
    trace_output(&s_tracer, 3, 1, 0, trace_string("next step in %u ms\n", ms));
}

void ArchivePlayer::stopStepTimer() {
    if (m_stepTimer != nullptr) m_framework.killTimer(m_stepTimer);
    m_stepTimer = nullptr;
}

void ArchivePlayer::showCaption(int index, const UString& text) {
    if (!m_captions[index].isCreated()) return;
    m_captions[index].setText(text);
    m_captions[index].setVisible(true);
}

void ArchivePlayer::hideCaptions() {
    for (auto& c : m_captions) {
        if (c.isCreated()) c.setVisible(false);
    }
}

// Timer and DVR notifications both arrive here. The guard keeps a late one from restarting steps
// after finish().
void ArchivePlayer::processNextStep() {
    if (m_finished) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("step %d, item %d\n", m_step, m_itemIndex));
    switch (m_step) {
    case STARTING:
        if (m_archive.mainTitleIncluded) {
            presentMainTitle();
        } else if (m_archive.recordingTitlesIncluded && !m_archive.items.empty()) {
            presentRecordingTitle();
        } else {
            playRecording();
        }
        break;
    case MAIN_TITLE: blankMainTitle(); break;
    case NEXT_TITLE: presentRecordingTitle(); break;
    case RECORDING_TITLE: blankRecordingTitle(); break;
    case NEXT_PLAY: playRecording(); break;
    case PLAYING: stopPlayback(); break;
    case STOPPING:
        // Advanced only now because onDvrMessage() matches notifications against the current item;
        // moving on earlier would make it ignore the stop of the recording just played.
        ++m_itemIndex;
        if (m_itemIndex >= int(m_archive.items.size())) {
            finalBlank();
        } else {
            // Reused as the pause between recordings: it picks title or playback for the next item
            // and waits GAP_MS.
            blankMainTitle();
        }
        break;
    case FINAL_BLANK: finish(RESULT_DONE); break;
    default: break;
    }
}

void ArchivePlayer::presentMainTitle() {
    showCaption(0, UString(m_archive.mainTitle.c_str()));
    setVisible(true);
    m_step = MAIN_TITLE;
    startStepTimer(unsigned(m_archive.mainTitleDuration) * 1000);
}

// Hides the caption but not the dialog, so after the main title the bare background stays up
// during the gap.
void ArchivePlayer::blankMainTitle() {
    // The main title's caption goes with its screen (a recording title without the name would
    // otherwise still show it).
    if (m_captions[0].isCreated()) m_captions[0].setVisible(false);
    m_step = m_archive.recordingTitlesIncluded ? NEXT_TITLE : NEXT_PLAY;
    startStepTimer(GAP_MS);
}

void ArchivePlayer::presentRecordingTitle() {
    // Reached with no item when the archive is empty but has a main title; the run then goes
    // straight to its closing blank.
    if (m_itemIndex >= int(m_archive.items.size())) {
        finalBlank();
        return;
    }
    const RecordingArchiveItem& item = *m_archive.items[m_itemIndex];
    UIResourceManager* strings = m_framework.resourceManager();
    // Captions are only switched on here. A component left out stays hidden because
    // blankRecordingTitle() and blankMainTitle() have cleared the earlier ones.
    if (m_archive.titleComponents & RecordingArchive::TITLE_NAME) showCaption(0, UString(item.name.c_str()));
    if (m_archive.titleComponents & RecordingArchive::TITLE_START) {
        UString text;
        if (strings != nullptr) strings->lookupString(BROADCAST_ON_STRING, text);
        const UString date = TimeDateServices::getDateString(m_framework, item.recordedOn, true);
        text.append(" ");
        text.append(date.isEmpty() ? "" : date.charArray());
        text.append(", ");
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02u:%02u", item.recordedOn.hour(), item.recordedOn.cTime32() / 60 % 60);
        text.append(clock);
        showCaption(1, text);
    }
    if (m_archive.titleComponents & RecordingArchive::TITLE_LENGTH) {
        UString text;
        if (strings != nullptr) strings->lookupString(LENGTH_STRING, text);
        text.append(" ");
        // The length of the chosen span, not of the whole recording: from 600 s to 2400 s it is
        // 1800 s.
        text.append(TimeDateServices::getSignificantDurationString(item.stopOrEnd() - item.startPosition).charArray());
        showCaption(2, text);
    }
    m_step = RECORDING_TITLE;
    startStepTimer(unsigned(m_archive.recordingTitleDuration) * 1000);
    setVisible(true);
}

void ArchivePlayer::blankRecordingTitle() {
    setVisible(false);
    hideCaptions();
    m_step = NEXT_PLAY;
    startStepTimer(GAP_MS);
}

void ArchivePlayer::playRecording() {
    if (m_itemIndex >= int(m_archive.items.size())) {
        finalBlank();
        return;
    }
    const RecordingArchiveItem& item = *m_archive.items[m_itemIndex];
    trace_output(&s_tracer, 3, 1, 0, trace_string("plays recording %d from %d s to %d s\n", item.recordingId, item.startPosition, item.stopOrEnd()));
    m_host.requestPlaybackStart(item.recordingId, item.startPosition);
    m_step = PLAYING;
    // Only a stop before the recording's end needs the timer: start 60, stop 300, length 3600
    // gives 240000 ms. With -1 or a stop at the end or beyond, the DVR's notification ends the
    // step. A span below zero counts as 0, as the cast to unsigned would make it an enormous
    // delay.
    if (item.stopPosition != -1 && item.stopPosition < item.length) {
        const int span = item.stopPosition - item.startPosition;
        startStepTimer(unsigned(span > 0 ? span : 0) * 1000);
    } else {
        stopStepTimer();
    }
    // Needed when recording titles are skipped: the dialog is then still visible from the main
    // title.
    setVisible(false);
}

// Starts no timer: the next step comes with the DVR's notification for this recording.
void ArchivePlayer::stopPlayback() {
    m_host.requestPlaybackStop(COMPLETION_NOTHING);
    m_step = STOPPING;
}

void ArchivePlayer::finalBlank() {
    setVisible(false);
    hideCaptions();
    m_step = FINAL_BLANK;
    startStepTimer(FINAL_BLANK_MS);
}

void ArchivePlayer::finish(int result) {
    if (m_finished) return;
    m_finished = true;
    stopStepTimer();
    m_host.blankPanel();
    m_host.setPlaybackLight(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("archive ends with %d\n", result));
    endDialog(result);
}

void ArchivePlayer::abortArchive() {
    // Stopped before the modal prompt, so that no timed step runs behind it.
    stopStepTimer();
    trace_output(&s_tracer, 2, 1, 0, trace_string("playback failed: the archive is aborted\n"));
    {
        AutoMessagePrompt prompt(m_framework, m_context, ABORTED_STRING, AutoMessagePrompt::OK_MESSAGE, nullptr);
        prompt.setTimeout(ABORTED_SECONDS);
        prompt.doModal();
    }
    finish(RESULT_DONE);
}

bool ArchivePlayer::onDvrMessage(const UIDvrMessage& message) {
    // The bounds check must precede the item access, as the index equals the item count during the
    // final blank.
    if (m_finished || m_itemIndex >= int(m_archive.items.size()) || message.recordingId() != m_archive.items[m_itemIndex]->recordingId) return false;
    const int status = int(message.status());
    switch (status) {
    case DVR_PLAYBACK_END:
    case DVR_PLAYBACK_BEGINNING:
    case DVR_PLAYBACK_STOPPED:
        // The span's timer may still be pending, and left running it would cause a second step. A
        // recording that reaches its end takes two notifications: the first leads from PLAYING to
        // stopPlayback(), the next from STOPPING to the following item.
        stopStepTimer();
        processNextStep();
        return true;
    case DVR_PLAYBACK_EVENT_4:
    case DVR_PLAYBACK_ERROR: abortArchive(); return true;
    // These statuses are claimed without any action, which keeps the helper from handling them
    // too.
    default: return status == 1 || status == 4 || status == 13 || status >= 19;
    }
}

void ArchivePlayer::onStopPress() {
    if (m_step == PLAYING) {
        // Set before the stop is requested, so it is in place when the stop completes. Without a
        // running playback there is no stop to wait for, and the play list key is queued instead.
        m_host.setPlaybackStopActionPlayList();
        m_host.requestPlaybackStop(COMPLETION_NOTHING);
    } else {
        m_host.pushFrontKeyPress(kPlayListKey);
    }
    finish(RESULT_STOPPED);
}

void ArchivePlayer::onStandbyPress() {
    if (m_step == PLAYING) {
        // The completion action carries the standby past the end of the playback; in the other
        // steps the power key is queued again.
        m_host.requestPlaybackStop(COMPLETION_STANDBY);
    } else {
        m_host.pushFrontKeyPress(kPowerKey);
    }
    finish(RESULT_POWER);
}

void ArchivePlayer::onPanelTimer() {
    m_panelTimer = nullptr;
    // Taken from the clock rather than by counting ticks, so timer delays do not add up. The first
    // tick at about 2 s shows "0000", the next at about 62 s "0001".
    const long long elapsed = (m_host.timerClockMs() - m_archivingStartMs) / 1000;
    m_host.showPanelText(panelText(int(elapsed < 0 ? 0 : elapsed)));
    m_host.setPlaybackLight(true);
    m_panelTimer = m_framework.setTimer(targetHandle(), PANEL_MS, PANEL_TIMER_ID);
}

bool ArchivePlayer::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const int key = int(static_cast<const UIKeyPressMessage&>(message).key());
        if (key == kStopKey) {
            onStopPress();
            return true;
        }
        if (key == kPowerKey) {
            onStandbyPress();
            return true;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this) {
        if (message.id() == STEP_TIMER_ID) {
            // The timer has fired, so its handle is dropped first; startStepTimer() would
            // otherwise try to kill it.
            m_stepTimer = nullptr;
            processNextStep();
            return true;
        }
        if (message.id() == PANEL_TIMER_ID) {
            onPanelTimer();
            return true;
        }
    }
    return SVGDialog::handleMessage(message);
}
