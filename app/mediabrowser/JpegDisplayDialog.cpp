/*
 * Runs a picture viewer as a state machine in which m_state decides what a key, a timer or a
 * decode result means. A picture goes out through startDecode() with its list index as tag and
 * comes back as a message to onDecodeResult(), which compares the index with current() or next()
 * and drops what no longer fits. In a slide show the next picture is decoded ahead while the
 * present one stays on screen. A DLNA controller's pictures take the same path under negative
 * tags, and their request is answered once. init() sets all this up, and cleanupAndEndDialog()
 * ends it.
 */
#include "app/mediabrowser/JpegDisplayDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "app/mediabrowser/PlayList.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdint>
#include <cstdio>

namespace {
QuoltTracer s_tracer("app/mediabrowser/jpegdisplaydialog", true);

// These are compared with the keys in key messages and cast to ZAZ_keypressId for key repeat, so
// they have to stay equal to the platform's key values.
enum : int {
    KEY_UP = 522, KEY_DOWN = 523, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_EXIT = 528, KEY_RED = 529, KEY_GREEN = 530, KEY_STOP = 533,
    KEY_PLAY = 534, KEY_PAUSE = 535, KEY_POWER = 543, KEY_VOLUME_UP = 544, KEY_VOLUME_DOWN = 545, KEY_MUTE = 546, KEY_PROGRAM_UP = 547,
    KEY_PROGRAM_DOWN = 548, KEY_INFO = 556, KEY_MENU = 557, KEY_EPG = 560, KEY_TIMERS = 580, KEY_PLAYLIST = 581, KEY_MHEG_EPG = 588,
    KEY_CANCEL = 620
};
// Repeat is switched on for these in init() and off in cleanupAndEndDialog(); both walk this one
// table, so a key added here is covered at both ends.
const int kRepeatKeys[] = {KEY_UP, KEY_DOWN, KEY_PROGRAM_DOWN, KEY_PROGRAM_UP};
const int kBusyFrames[] = {20, 27, 41, 38};
enum : int { BUSY_INTERVAL_MS = 300 };
enum : int { PAUSE_LAYOUT = 261, SHUFFLE_LAYOUT = 260, LOOP_LAYOUT = 258 };
enum : int { IMG_PAUSE_ICON = 113, IMG_SHUFFLE_ON = 97, IMG_SHUFFLE_OFF = 30, IMG_LOOP_ON = 202, IMG_LOOP_OFF = 15 };
enum : int {
    IMG_PAUSE = 241, IMG_PLAY = 147, IMG_LEFT_RIGHT = 169, IMG_UP_DOWN = 132, IMG_STOP = 123, IMG_RED = 273, IMG_GREEN = 66, IMG_INFO = 131
};
enum : int {
    TEXT_PAUSE = 1147, TEXT_RESUME = 426, TEXT_PREVIOUS_NEXT = 48, TEXT_ROTATE = 50, TEXT_BACK = 448, TEXT_SHUFFLE = 555, TEXT_LOOP = 427,
    TEXT_HELP = 649, TEXT_START_SLIDE_SHOW = 263, TEXT_END_OF_SLIDE_SHOW = 823
};

// The decoder's user pointer carries a number, not an address: index 5 goes out as pointer value 5
// and tagOf() reads 5 back. It must not be dereferenced.
void* userDataOf(intptr_t tag) { return reinterpret_cast<void*>(tag); }
intptr_t tagOf(void* userData) { return reinterpret_cast<intptr_t>(userData); }

// Both tests rest on the numeric values of State: 0 to 4 and 6 to 13 are the slide show, 14 and up
// the single view, and 5 belongs to neither. A state that is added or moved has to fit these
// ranges.
bool isSlideShow(int s) { return (s >= 0 && s <= 4) || (s >= 6 && s <= 13); }
bool isSingle(int s) { return s >= 14; }
}  // namespace

// The state set here is only a request, since init() keeps STARTING just for a list of two or more
// pictures. Without an image the display rectangle is 0 by 0.
JpegDisplayDialog::JpegDisplayDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, JpegPlayList* list,
                                     bool startSlideShow, AnyImageInterface* image, int driveNumber, const IVRADlnaDevicePtr& device)
    : SVGDialog(framework, context, LAYOUT),
      m_numberBox(framework, context),
      m_pauseIcon(framework, context, PAUSE_LAYOUT),
      m_shuffleIcon(framework, context, SHUFFLE_LAYOUT),
      m_loopIcon(framework, context, LOOP_LAYOUT),
      m_busy(framework, context),
      m_preferences(preferences),
      m_list(list),
      m_image(image),
      m_drive(driveNumber),
      m_device(device),
      m_display(0, 0, image != nullptr ? int(image->planeWidth()) : 0, image != nullptr ? int(image->planeHeight()) : 0),
      m_slideShowTimer(framework, SLIDE_SHOW_TIMER),
      m_helpBarTimer(framework, HELP_BAR_TIMER),
      m_decodeTimer(framework, DECODE_TIMER),
      m_state(startSlideShow ? STARTING : SINGLE_DECODING) {}

JpegDisplayDialog::~JpegDisplayDialog() {
    // destroy() takes the help bar off the screen but keeps the object for another init(), so it
    // is freed here.
    delete m_helpBar;
    m_device = IVRADlnaDevicePtr();
    // The controller waits for the answer to its play: a picture never shown has failed.
    answerRequest(false);
    m_request = IVRADlnaDmrRequestPtr();
}

// A request still open is answered as failed before it is replaced. The order matters because
// answerRequest() works on m_request, and the flag is cleared last so that the new request can be
// answered.
void JpegDisplayDialog::setDlnaDmrDecode(const IVRADlnaDmrRequestPtr& request) {
    answerRequest(false);
    m_request = request;
    m_requestAnswered = false;
}

// Gives a request a single answer: once the flag is set, later calls such as the destructor's do
// nothing. With no request it does nothing either, so callers need not test for one.
void JpegDisplayDialog::answerRequest(bool success) {
    if (m_request.isNull() || m_requestAnswered) return;
    m_requestAnswered = true;
    if (success)
        m_request->reportSuccess();
    else
        m_request->reportFailed();
}

// The picture is traced by its index from 0, while the number box counts from 1: the third picture
// is 2 here and 3 on screen.
void JpegDisplayDialog::trace(const char* what) {
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("%s: state %d picture %d of %d rotation %d\n", what, int(m_state), current(), m_list != nullptr ? m_list->size() : 0,
                              m_rotation));
}

// Without a list this is -1, the same value onDecodeResult() gets for a renderer picture, so such
// a picture counts as the current one.
int JpegDisplayDialog::current() const { return m_list != nullptr ? m_list->getPlayingFile() : -1; }

int JpegDisplayDialog::next() { return m_list != nullptr ? m_list->getNext() : -1; }

// Needs a next picture, as it hands getNext() on unchecked. Callers have tested next() or are in a
// state that stands for a picture still to come.
void JpegDisplayDialog::advance() {
    if (m_list != nullptr) m_list->setPlayingFile(m_list->getNext());
    updateNumberBox();
}

// On false the viewer is already in FINISHED, so the caller has to leave without setting a state
// of its own.
bool JpegDisplayDialog::advanceOrFinish() {
    if (next() == -1) {
        goToSlideShowFinishedState();
        return false;
    }
    advance();
    return true;
}

// Displays what m_image holds at this moment, which is why callers show a picture before they ask
// for the next decode.
void JpegDisplayDialog::show() {
    if (m_image != nullptr) m_image->display(m_display);
    m_framework.updateDisplay();
}

// Puts the decoded picture on screen, starts its display time and gets the following one under
// way. With index 4 showing and 5 decoded, runFrom(true, false) makes 5 current, shows it, starts
// the timer and decodes 6. If nothing follows 5, the state is LAST and the timer's expiry ends the
// show.
void JpegDisplayDialog::runFrom(bool advanceFirst, bool delayed) {
    if (advanceFirst) advance();
    show();
    startSlideshowTimer();
    const int n = next();
    if (n == -1) {
        setState(LAST);
        return;
    }
    if (delayed)
        setDecodeTimer(n);
    else
        startDecode(n);
    setState(SHOWING);
}

// Rotation goes back to 0 unless keepRotation is set, so a caller that has just stored m_rotation,
// or leaves a turned picture on screen, has to pass true.
void JpegDisplayDialog::setState(State state, bool keepRotation) {
    m_state = state;
    if (!keepRotation) m_rotation = 0;
    // The help bar follows the state's group.
    const int group = state == FINISHED ? 1 : isSingle(state) ? 2 : 0;
    // m_state is already the new one here, as updateHelpBarContents() reads it. Moves within a
    // group, such as SHOWING to TIMED_OUT, leave the bar alone.
    if (group != m_helpGroup) updateHelpBarContents();
    trace("state");
}

// Builds the parts that the layout has a place for, puts the list into a known order and asks for
// the first picture. Nothing is displayed yet: the busy animation stands until onDecodeResult()
// gets that picture.
void JpegDisplayDialog::init() {
    SVGDialog::init();
    enableTargetSlot();
    if (const RectangleDescription* r = getDescription(UString("helpBar"))) {
        if (m_helpBar == nullptr) m_helpBar = new SVGHelpBar(m_framework, m_context, HELP_BAR_LAYOUT);
        m_helpBar->create(*r, this);
    }
    if (const RectangleDescription* r = getDescription(UString("infoNumberBox"))) {
        for (int state = 0; state < 4; ++state) m_numberBox.setSVGName(SVGWindow::WIDGET_STATE(state), NUMBER_BOX_LAYOUT);
        m_numberBox.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        m_numberBox.create(0, UString(), r->rect, 1, this);
        m_numberBox.setVisible(false);
    }
    if (const RectangleDescription* r = getDescription(UString("animationIcon"))) {
        m_busy.create(kBusyFrames, 4, BUSY_INTERVAL_MS, r->rect, this);
        m_busy.setVisible(false);
    }
    if (IVRAControlInterface* control = m_framework.uiControlInterface())
        for (int key : kRepeatKeys) control->setKeyRepeatOn(ZAZ_keypressId(key));
    // Done before the number box and the first decode read the list's position, so both refer to
    // the unshuffled order.
    if (m_list != nullptr) {
        m_list->setShuffleProperly(false);
        m_list->setLoop(false);
    }
    // A renderer's picture has no position in a list, so the number box stays hidden for it.
    if (m_request.isNull()) {
        updateNumberBox();
        m_numberBox.setVisible(true);
    }
    // One picture or none makes no slide show, even if one was asked for: it opens as a single
    // view without the shuffle and loop icons.
    const bool slideShow = m_list != nullptr && m_list->size() >= 2 && m_state == STARTING;
    if (slideShow)
        showShuffleLoopIcons();
    else
        hideShuffleLoopIcons();
    // Set directly rather than through setState(), because the help bar is filled explicitly
    // further down whatever the group was before.
    m_state = slideShow ? STARTING : SINGLE_DECODING;
    m_rotation = 0;
    showBusy(true);
    startDecode(m_request.isNull() ? current() : int(RENDERER_PICTURE));
    updateHelpBarContents();
    showHelpBar(true);
    m_helpBarTimer.start(targetHandle(), HELP_BAR_MS);
    m_framework.updateDisplay();
    trace(slideShow ? "slide show opens" : "single view opens");
}

// Takes the parts down before the base dialog they were created on. The list is not freed by the
// viewer, so it is left with shuffle and loop off.
void JpegDisplayDialog::destroy() {
    if (m_list != nullptr) {
        m_list->setShuffleProperly(false);
        m_list->setLoop(false);
    }
    if (m_endPrompt != nullptr) {
        m_endPrompt->destroy();
        delete m_endPrompt;
        // Cleared so that a later end of a slide show makes a new prompt instead of using the
        // deleted one.
        m_endPrompt = nullptr;
    }
    hidePauseIcon();
    hideShuffleLoopIcons();
    m_busy.destroy();
    if (m_helpBar != nullptr && m_helpBar->isCreated()) m_helpBar->destroy();
    if (m_numberBox.isCreated()) m_numberBox.destroy();
    m_slideShowTimer.stop();
    m_helpBarTimer.stop();
    m_decodeTimer.stop();
    clearTargetSlot();
    SVGDialog::destroy();
}

// The way out for the viewer's own endings, since destroy() neither aborts a decode nor switches
// key repeat off. The result tells the caller why: 0 for stop or no picture left in single view, 1
// for exit or menu, 2 for a source that went away, -1 for power, and -2 for a key handed on to the
// application.
void JpegDisplayDialog::cleanupAndEndDialog(int result) {
    if (m_image != nullptr) m_image->abortDecode();
    if (IVRAControlInterface* control = m_framework.uiControlInterface())
        for (int key : kRepeatKeys) control->setKeyRepeatOff(ZAZ_keypressId(key));
    trace_output(&s_tracer, 3, 1, 0, trace_string("viewer ends with %d\n", result));
    endDialog(result);
}

// Asks for a decode at the display's size and returns at once; the picture arrives later as a
// message. False means that no decode was started, so no result will move the state on.
bool JpegDisplayDialog::startDecode(int index) {
    if (m_image == nullptr) return false;
    const int width = m_display.width(), height = m_display.height();
    if (index == RENDERER_PICTURE) {
        // Only the renderer's picture has no place in the list: a next that is not there (as after
        // a shuffle toggle with nothing left) is not decoded.
        if (m_request.isNull()) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("no picture to decode\n"));
            return false;
        }
        // Each renderer picture's decode has a tag of its own: -1, -2, ...
        m_rendererTag = m_rendererTag > INTPTR_MIN + 1 ? m_rendererTag - 1 : intptr_t(RENDERER_PICTURE);
        trace_output(&s_tracer, 3, 1, 0, trace_string("decode of the renderer's picture (%ld)\n", long(m_rendererTag)));
        if (m_image->startDecodeDlnaDmr(m_request->session(), unsigned(width), unsigned(height), userDataOf(m_rendererTag))) return true;
        // No decode comes back to answer the controller.
        answerRequest(false);
        return false;
    }
    // The index can come from a timer set earlier, so it is checked against the list as it is now.
    if (m_list == nullptr || index < 0 || index >= m_list->size()) return false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("decode of picture %d \"%s\"\n", index, m_list->getFileName(index).charArray()));
    // The source is chosen per picture: a local file is decoded from its path, the others through
    // their DLNA object. Both carry the list index as tag.
    if (m_list->isFileOnLocalDisk(index))
        return m_image->decode(m_list->getOSFilePath(index).getRawPath(), unsigned(width), unsigned(height), false, userDataOf(index), false);
    return m_image->startDecodeDlna(m_list->getDlnaMediaObject(index), unsigned(width), unsigned(height), userDataOf(index));
}

// Puts a decode off while keys come quickly. Each call restarts the one timer and replaces the
// index, so pressing right from 3 to 4, 5 and 6 within the delay decodes only 6.
void JpegDisplayDialog::setDecodeTimer(int index) {
    m_decodeIndex = index;
    m_decodeTimer.start(targetHandle(), DECODE_MS);
}

void JpegDisplayDialog::startSlideshowTimer() { m_slideShowTimer.start(targetHandle(), SLIDE_SHOW_MS); }

void JpegDisplayDialog::stopSlideshowTimer() { m_slideShowTimer.stop(); }

// Clears the show from the screen and puts up the end message. In FINISHED, decode results, the
// slide-show timer and the arrow, play and pause keys have no effect, so a late event cannot
// restart the show.
void JpegDisplayDialog::goToSlideShowFinishedState() {
    stopSlideshowTimer();
    // Otherwise the automatic hiding could later take away a help bar opened with "info" in the
    // finished state.
    m_helpBarTimer.stop();
    if (m_image != nullptr) m_image->abortDecode();
    showBusy(false);
    m_numberBox.setVisible(false);
    hideShuffleLoopIcons();
    hidePauseIcon();
    if (m_endPrompt == nullptr) {
        m_endPrompt = new AutoMessagePrompt(m_framework, m_context, TEXT_END_OF_SLIDE_SHOW, AutoMessagePrompt::TIMED_MESSAGE, nullptr);
        m_endPrompt->setWidth(AutoMessagePrompt::MINIMUM_WIDTH);
        // Shown without a loop of its own: the viewer's keys stay the viewer's.
        if (m_endPrompt->create()) m_endPrompt->init();
    }
    m_framework.updateDisplay();
    setState(FINISHED);
    updateHelpBarContents();
    // The prompt stands where the help bar would: the bar shows again with "info".
    showHelpBar(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("end of the slide show\n"));
}

void JpegDisplayDialog::updateNumberBox() {
    if (!m_numberBox.isCreated() || m_list == nullptr) return;
    // Two ints of up to 11 characters, the slash and the final zero need 24 bytes, so 32 hold any
    // value. Index 0 in a list of 12 gives "1/12".
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", current() + 1, m_list->size());
    m_numberBox.setText(UString(text));
}

// Fills the bar for one of three groups: 0 for the slide show, 1 for its end, 2 for the single
// view. The group is recorded even when there is no bar, so that setState() has a true value to
// compare with.
void JpegDisplayDialog::updateHelpBarContents() {
    m_helpGroup = m_state == FINISHED ? 1 : isSingle(m_state) ? 2 : 0;
    if (m_helpBar == nullptr || !m_helpBar->isCreated()) return;
    // Old panes are emptied first because the groups fill different numbers of them: going from
    // the slide show's eight to the end's two would otherwise leave six behind.
    for (int pane = 0; pane < 4; ++pane) m_helpBar->clearPane(pane, 1);
    for (int pane = 4; pane < 8; ++pane) m_helpBar->clearPane(pane, 2);
    m_helpBar->clearExtendedHelp();
    if (m_helpGroup == 1) {
        m_helpBar->setPane(0, IMG_STOP, TEXT_BACK, 1);
        m_helpBar->setPane(1, IMG_INFO, TEXT_HELP, 1);
    } else if (m_helpGroup == 2 && (m_list == nullptr || m_list->size() < 2)) {
        // With fewer than two pictures there is nothing to play or step to, so those hints are
        // left out.
        m_helpBar->setPane(0, IMG_STOP, TEXT_BACK, 1);
        m_helpBar->setPane(1, IMG_UP_DOWN, TEXT_ROTATE, 1);
        m_helpBar->setPane(2, IMG_INFO, TEXT_HELP, 1);
    } else if (m_helpGroup == 2) {
        m_helpBar->setPane(0, IMG_PLAY, TEXT_START_SLIDE_SHOW, 1);
        m_helpBar->setPane(1, IMG_STOP, TEXT_BACK, 1);
        m_helpBar->setPane(4, IMG_UP_DOWN, TEXT_ROTATE, 2);
        m_helpBar->setPane(5, IMG_LEFT_RIGHT, TEXT_PREVIOUS_NEXT, 2);
        m_helpBar->setPane(6, IMG_INFO, TEXT_HELP, 2);
    } else {
        m_helpBar->setPane(0, IMG_PAUSE, TEXT_PAUSE, 1);
        m_helpBar->setPane(1, IMG_PLAY, TEXT_RESUME, 1);
        m_helpBar->setPane(2, IMG_LEFT_RIGHT, TEXT_PREVIOUS_NEXT, 1);
        m_helpBar->setPane(3, IMG_UP_DOWN, TEXT_ROTATE, 1);
        m_helpBar->setPane(4, IMG_STOP, TEXT_BACK, 2);
        m_helpBar->setPane(5, IMG_RED, TEXT_SHUFFLE, 2);
        m_helpBar->setPane(6, IMG_GREEN, TEXT_LOOP, 2);
        m_helpBar->setPane(7, IMG_INFO, TEXT_HELP, 2);
    }
    m_helpBar->updateDoubleLine();
}

void JpegDisplayDialog::showHelpBar(bool shown) {
    // Recorded even when no bar was created, since onInfoPress() toggles from this value.
    m_helpBarShown = shown;
    if (m_helpBar != nullptr && m_helpBar->isCreated()) m_helpBar->setVisible(shown);
    m_framework.updateDisplay();
}

void JpegDisplayDialog::showPauseIcon() {
    if (!m_pauseIcon.isCreated()) m_pauseIcon.show(IMG_PAUSE_ICON);
}

void JpegDisplayDialog::hidePauseIcon() { m_pauseIcon.hide(); }

// Also serves to refresh the icons after a toggle, as it reads both settings from the list again.
void JpegDisplayDialog::showShuffleLoopIcons() {
    const bool shuffle = m_list != nullptr && m_list->isShuffleSet();
    const bool loop = m_list != nullptr && m_list->isLoopSet();
    m_shuffleIcon.show(shuffle ? IMG_SHUFFLE_ON : IMG_SHUFFLE_OFF);
    m_loopIcon.show(loop ? IMG_LOOP_ON : IMG_LOOP_OFF);
    trace_output(&s_tracer, 3, 1, 0, trace_string("shuffle %s, loop %s\n", shuffle ? "on" : "off", loop ? "on" : "off"));
}

void JpegDisplayDialog::hideShuffleLoopIcons() {
    m_shuffleIcon.hide();
    m_loopIcon.hide();
}

void JpegDisplayDialog::showBusy(bool shown) {
    m_busy.setVisible(shown);
    trace_output(&s_tracer, 3, 1, 0, trace_string("busy animation %s\n", shown ? "shown" : "hidden"));
}

// ---- events ----

void JpegDisplayDialog::onDecodeResult(bool decoded, int u) {
    // Here u is a list index or RENDERER_PICTURE. Results are not cancelled when the user moves
    // on, so they are matched by number: with 4 showing and 5 being decoded, a press on left makes
    // 3 current, and the result for 5 then fits nothing and is dropped.
    trace_output(&s_tracer, 3, 1, 0, trace_string("picture %d %s in state %d\n", u, decoded ? "decoded" : "failed", int(m_state)));
    // Answered before the state is looked at, so the controller hears of the decode even if the
    // result ends the viewer below.
    if (u == RENDERER_PICTURE) answerRequest(decoded);
    const int n = next();
    const int c = current();
    if (decoded) {
        switch (m_state) {
        case SHOWING:
            // The decode beat the display time: the picture waits in m_image until
            // onSlideShowTimer() shows it. In TIMED_OUT the order was the reverse, so there the
            // picture is shown at once.
            if (u == n) setState(NEXT_READY);
            break;
        case TIMED_OUT:
            if (u != n) break;
            runFrom(true, false);
            break;
        case PAUSED_DECODING:
            if (u == n) setState(PAUSED_READY, true);
            break;
        case PAUSED_ROTATING:
            if (u != c) break;
            // The fresh decode is unturned, so the whole rotation is applied here, not just the
            // last step.
            if (m_image != nullptr) m_image->rotate(m_rotation, false);
            showBusy(false);
            show();
            setState(PAUSED, true);
            break;
        case STARTING:
            if (u != c) break;
            showBusy(false);
            runFrom(false, false);
            break;
        case PAUSED_FORWARD:
        case PAUSED_BACK:
            if (u != c) break;
            showBusy(false);
            show();
            // With the show paused on a new picture, the following one is decoded ahead so that
            // play or right can show it without a wait.
            if (n != -1) {
                startDecode(n);
                setState(PAUSED_DECODING);
            } else {
                setState(PAUSED);
            }
            break;
        case SINGLE_DECODING:
        case SINGLE_BACK:
            if (u != c) break;
            showBusy(false);
            show();
            setState(SINGLE);
            break;
        default: break;
        }
        return;
    }
    // A picture that cannot be decoded is skipped from now on.
    auto mark = [&] {
        // A renderer picture has a negative number and no list entry to mark.
        if (m_list != nullptr && u >= 0) m_list->setFilePlayable(u, false);
    };
    switch (m_state) {
    case SHOWING:
    case TIMED_OUT:
    case PAUSED_DECODING:
        // The next one failed: the one after it, or none left.
        if (u != n) break;
        mark();
        // next() is asked again because n is the picture that has just failed. With 4 showing and
        // 5 failing, this moves on to 6 if the list offers it.
        if (next() != -1)
            startDecode(next());
        else if (m_state == SHOWING)
            setState(NO_NEXT);
        else if (m_state == PAUSED_DECODING)
            setState(PAUSED_NO_NEXT);
        else
            goToSlideShowFinishedState();
        break;
    case PAUSED_ROTATING:
        if (u != c) break;
        mark();
        // The picture on screen could not be decoded again for turning, so the viewer moves to the
        // one after it and stays paused.
        if (!advanceOrFinish()) break;
        startDecode(current());
        setState(PAUSED_FORWARD);
        break;
    case STARTING:
    case PAUSED_FORWARD:
    case PAUSED_BACK:
    case SINGLE_DECODING:
    case SINGLE_BACK: {
        if (u != c) break;
        mark();
        // The search goes on in the direction the user was moving: if 3 fails on the way back, the
        // previous one is tried, and only when there is none the following one.
        const bool back = m_state == PAUSED_BACK || m_state == SINGLE_BACK;
        const int previous = m_list != nullptr ? m_list->getPrevious() : -1;
        const int following = next();
        int to = -1;
        if (back && previous != -1)
            to = previous;
        else if (following != -1)
            to = following;
        // Nothing else can be shown. A single view closes, which is also what happens to a
        // renderer's picture without a list; a slide show goes to its end message.
        if (to == -1) {
            if (isSingle(m_state))
                cleanupAndEndDialog(0);
            else
                goToSlideShowFinishedState();
            break;
        }
        // An index other than -1 can only have come from the list, so m_list is not null here.
        m_list->setPlayingFile(to);
        updateNumberBox();
        startDecode(current());
        break;
    }
    default: break;
    }
}

// The display time has run out. If the next picture is still being decoded, the present one stays
// up in TIMED_OUT and the decode result does the change.
void JpegDisplayDialog::onSlideShowTimer() {
    switch (m_state) {
    case SHOWING: setState(TIMED_OUT); break;
    case NEXT_READY:
        runFrom(true, false);
        break;
    case NO_NEXT:
    case LAST: goToSlideShowFinishedState(); break;
    default: break;
    }
}

void JpegDisplayDialog::onRightPress() {
    switch (m_state) {
    case SHOWING:
    case TIMED_OUT:
        // No new decode is asked for: the next picture's is already running or waiting on the
        // decode timer. Once that picture is current, its result fits STARTING and is shown on
        // arrival.
        advance();
        showBusy(true);
        stopSlideshowTimer();
        setState(STARTING);
        break;
    case NEXT_READY:
        // The picture is ready, so it is shown at once; only the decode after it is delayed, in
        // case more presses follow.
        runFrom(true, true);
        break;
    case NO_NEXT:
    case LAST:
    case PAUSED_NO_NEXT: goToSlideShowFinishedState(); break;
    case PAUSED_DECODING:
        advance();
        showBusy(true);
        setState(PAUSED_FORWARD);
        break;
    case PAUSED_READY:
        advance();
        // Shown before the following decode is arranged, as m_image still holds the picture wanted
        // now.
        show();
        if (next() != -1) {
            setDecodeTimer(next());
            setState(PAUSED_DECODING);
        } else {
            setState(PAUSED);
        }
        break;
    case PAUSED:
    case PAUSED_FORWARD:
    case PAUSED_BACK:
        if (!advanceOrFinish()) break;
        showBusy(true);
        setDecodeTimer(current());
        setState(PAUSED_FORWARD);
        break;
    case STARTING:
        if (!advanceOrFinish()) break;
        setDecodeTimer(current());
        break;
    case SINGLE:
        if (next() == -1) break;
        advance();
        showBusy(true);
        // The old picture is cleared from the image while the new one is on its way. In the other
        // single states a decode is already pending and the busy animation is up.
        if (m_image != nullptr) m_image->clear();
        setDecodeTimer(current());
        setState(SINGLE_DECODING);
        break;
    case SINGLE_DECODING:
    case SINGLE_BACK:
        if (next() == -1) break;
        advance();
        setDecodeTimer(current());
        setState(SINGLE_DECODING);
        break;
    default: break;
    }
}

// Going back works only if the list has a previous picture, and in a slide show it also pauses.
// While a rotation waits for its decode the key is ignored, as that result has to find its own
// picture still current.
void JpegDisplayDialog::onLeftPress() {
    const int previous = m_list != nullptr ? m_list->getPrevious() : -1;
    if (previous == -1 || m_state == FINISHED || m_state == PAUSED_ROTATING) return;
    m_list->setPlayingFile(previous);
    updateNumberBox();
    if (isSingle(m_state)) {
        if (m_state == SINGLE) {
            showBusy(true);
            if (m_image != nullptr) m_image->clear();
        }
        setDecodeTimer(current());
        setState(SINGLE_BACK);
        return;
    }
    stopSlideshowTimer();
    showPauseIcon();
    showBusy(true);
    setDecodeTimer(current());
    setState(PAUSED_BACK);
}

void JpegDisplayDialog::onPlayPress() {
    switch (m_state) {
    case PAUSED_DECODING:
        hidePauseIcon();
        // The next picture is already on its way, so the show resumes as if the display time were
        // over and changes as soon as the decode arrives. The present picture keeps its rotation.
        setState(TIMED_OUT, true);
        break;
    case PAUSED_READY:
        hidePauseIcon();
        runFrom(true, false);
        break;
    case PAUSED_NO_NEXT: goToSlideShowFinishedState(); break;
    case PAUSED:
        hidePauseIcon();
        if (next() == -1) {
            goToSlideShowFinishedState();
            break;
        }
        // Nothing was being decoded in this state, so the next picture is asked for now; it is
        // shown as soon as it comes.
        startDecode(next());
        setState(TIMED_OUT, true);
        break;
    case PAUSED_FORWARD:
    case PAUSED_BACK:
        hidePauseIcon();
        if (!advanceOrFinish()) break;
        startDecode(current());
        setState(STARTING);
        break;
    case SINGLE:
        if (!advanceOrFinish()) break;
        showShuffleLoopIcons();
        showBusy(true);
        startDecode(current());
        setState(STARTING);
        break;
    case SINGLE_DECODING:
    case SINGLE_BACK:
        // The running decode is kept. Only the state changes, so its result starts the slide show
        // instead of ending in the single view.
        showShuffleLoopIcons();
        setState(STARTING);
        updateHelpBarContents();
        break;
    default: break;
    }
}

void JpegDisplayDialog::onPausePress() {
    switch (m_state) {
    case SHOWING:
    case TIMED_OUT:
    case NEXT_READY:
    case NO_NEXT:
    case LAST: {
        // Indexed by m_state, so SHOWING, TIMED_OUT, NEXT_READY, NO_NEXT and LAST must keep the
        // values 0 to 4 in that order. Each entry keeps what is known of the next picture:
        // NEXT_READY at 2 gives PAUSED_READY, and play can show it at once.
        static const State paused[] = {PAUSED_DECODING, PAUSED_DECODING, PAUSED_READY, PAUSED_NO_NEXT, PAUSED};
        showPauseIcon();
        stopSlideshowTimer();
        setState(paused[m_state]);
        break;
    }
    case STARTING:
        showPauseIcon();
        // The current picture is still being decoded; in this state it is shown when it arrives,
        // but no display time is started.
        setState(PAUSED_FORWARD);
        break;
    default: break;
    }
}

// A new order usually means another next picture, so one decoded or being decoded for the old
// order is replaced. States that wait for the current picture need nothing here, as they look up
// the next one when it arrives.
void JpegDisplayDialog::onShufflePress() {
    if (!isSlideShow(m_state) || m_state == PAUSED_ROTATING || m_list == nullptr) return;
    m_list->setShuffleProperly(!m_list->isShuffleSet());
    updateNumberBox();
    showShuffleLoopIcons();
    const int n = next();
    // The states in which a next picture is decoded or expected; without one they would wait for a
    // result that cannot come.
    const bool waitsForNext = m_state == SHOWING || m_state == TIMED_OUT || m_state == NEXT_READY || m_state == PAUSED_DECODING ||
                              m_state == PAUSED_READY;
    if (n == -1 && waitsForNext) {
        // Nothing after the current picture in the new order: the show goes on as at the end of the
        // list (a decode of no picture would never come back).
        if (m_image != nullptr) m_image->abortDecode();
        startDecode(n);
        if (m_state == TIMED_OUT)
            goToSlideShowFinishedState();
        else if (m_state == PAUSED_DECODING || m_state == PAUSED_READY)
            setState(PAUSED_NO_NEXT, true);
        else
            setState(NO_NEXT);
        return;
    }
    switch (m_state) {
    case SHOWING:
    case TIMED_OUT:
    case PAUSED_DECODING: startDecode(n); break;
    case NEXT_READY:
        startDecode(n);
        // The picture held as ready belonged to the old order, so the state goes back to waiting
        // for a decode.
        setState(SHOWING);
        break;
    case NO_NEXT:
    case LAST:
    case PAUSED_NO_NEXT: resumeWithNext(n); break;
    case PAUSED_READY:
        startDecode(n);
        setState(PAUSED_DECODING, true);
        break;
    default: break;
    }
}

// A show that had nothing after its picture goes on once the new order or loop gives it one.
void JpegDisplayDialog::resumeWithNext(int n) {
    if (n == -1) return;
    const bool paused = m_state == PAUSED_NO_NEXT;
    // The slide-show timer is not started here: in NO_NEXT and LAST it still runs from when the
    // picture was shown, and its expiry now leads to the new picture instead of the end.
    startDecode(n);
    if (paused)
        setState(PAUSED_DECODING, true);
    else
        setState(SHOWING);
}

// Matters mainly at the end of the list, where loop decides whether anything follows. An existing
// next is kept without a new decode; one that vanishes is aborted, and one that appears is taken
// up by resumeWithNext().
void JpegDisplayDialog::onLoopPress() {
    if (!isSlideShow(m_state) || m_state == PAUSED_ROTATING || m_list == nullptr) return;
    m_list->setLoop(!m_list->isLoopSet());
    showShuffleLoopIcons();
    const int n = next();
    switch (m_state) {
    case SHOWING:
    case NEXT_READY:
        if (n == -1) {
            if (m_image != nullptr) m_image->abortDecode();
            setState(NO_NEXT);
        }
        break;
    case TIMED_OUT:
        // The display time is already over, so with nothing left to wait for the show ends at
        // once.
        if (n == -1) goToSlideShowFinishedState();
        break;
    case NO_NEXT:
    case LAST:
    case PAUSED_NO_NEXT: resumeWithNext(n); break;
    case PAUSED_DECODING:
    case PAUSED_READY:
        if (n == -1) {
            if (m_image != nullptr) m_image->abortDecode();
            setState(PAUSED_NO_NEXT, true);
        }
        break;
    default: break;
    }
}

// Here step counts turns modulo 4: 1 for down, and 3 for up, which is the same as one turn back.
// Turning a slide show's picture also pauses the show.
void JpegDisplayDialog::onRotateKey(int step) {
    switch (m_state) {
    case SHOWING:
    case NEXT_READY:
    case NO_NEXT:
    case TIMED_OUT:
    case PAUSED_DECODING:
    case PAUSED_READY:
    case PAUSED_NO_NEXT: {
        // Only these states can be showing a picture that is already turned, so the step is added
        // to its rotation; in the other three the turn starts from 0.
        const bool keep = m_state == TIMED_OUT || m_state == PAUSED_DECODING || m_state == PAUSED_READY || m_state == PAUSED_NO_NEXT;
        const int rotation = keep ? (m_rotation + step) % 4 : step;
        showPauseIcon();
        stopSlideshowTimer();
        if (m_image != nullptr) m_image->clear();
        showBusy(true);
        // A decode of another picture has been asked for since this one was shown, so the current
        // one is decoded again and turned in onDecodeResult(). In LAST, PAUSED and SINGLE none
        // has, and the image is turned in place.
        startDecode(current());
        m_rotation = rotation;
        setState(PAUSED_ROTATING, true);
        break;
    }
    case LAST:
        showPauseIcon();
        stopSlideshowTimer();
        if (m_image != nullptr) m_image->rotate(step, false);
        show();
        m_rotation = step;
        setState(PAUSED, true);
        break;
    case PAUSED:
    case SINGLE:
        if (m_image != nullptr) m_image->rotate(step, false);
        show();
        // The image already has its earlier turns, so it gets only the step while the total is
        // kept here: two presses on up give 3, then (3 + 3) % 4 = 2.
        m_rotation = (m_rotation + step) % 4;
        trace("rotated");
        break;
    default: break;
    }
}

void JpegDisplayDialog::onInfoPress() {
    // Once the user has chosen, the bar no longer hides by itself: it keeps its state until "info"
    // is pressed again.
    m_helpBarTimer.stop();
    showHelpBar(!m_helpBarShown);
}

// The viewer ends first, and the key goes to the front of the queue so that it is handled ahead of
// messages already waiting.
void JpegDisplayDialog::onDvrKeyPress(int key) {
    cleanupAndEndDialog(-2);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
}

// False for an unknown key lets handleMessage() pass it to the base dialog.
bool JpegDisplayDialog::onKey(int key) {
    switch (key) {
    case KEY_MENU:
    case KEY_EXIT: cleanupAndEndDialog(1); return true;
    case KEY_CANCEL:
    case KEY_STOP: cleanupAndEndDialog(0); return true;
    case KEY_UP: onRotateKey(3); return true;
    case KEY_DOWN: onRotateKey(1); return true;
    case KEY_RIGHT: onRightPress(); return true;
    case KEY_LEFT: onLeftPress(); return true;
    case KEY_PLAY: onPlayPress(); return true;
    case KEY_PAUSE: onPausePress(); return true;
    case KEY_RED: onShufflePress(); return true;
    case KEY_GREEN: onLoopPress(); return true;
    case KEY_INFO: onInfoPress(); return true;
    case KEY_POWER: cleanupAndEndDialog(-1); return true;
    case KEY_TIMERS:
    case KEY_PLAYLIST:
    case KEY_EPG:
    case KEY_MHEG_EPG: onDvrKeyPress(key); return true;
    case KEY_VOLUME_UP: m_preferences.increaseVolume(); return true;
    case KEY_VOLUME_DOWN: m_preferences.decreaseVolume(); return true;
    case KEY_MUTE: m_preferences.toggleMute(); return true;
    default: return false;
    }
}

// Handles a controller's request while the viewer is open. A play of sound or video is refused, as
// only pictures can be shown here, and a speed change is accepted without effect.
bool JpegDisplayDialog::onDlnaDmrMessage(const UIAnyMessage& message) {
    const IVRADlnaDmrRequestPtr request = static_cast<const UIDlnaDmrRequestMessage&>(message).request();
    if (request.isNull()) return true;
    const int type = request->getType();
    trace_output(&s_tracer, 3, 1, 0, trace_string("renderer request %d in state %d\n", type, int(m_state)));
    switch (type) {
    case IVRADlnaDmrRequest::PLAY_ITEM: {
        const IVRADlnaDmrSessionPtr session = request->session();
        if (session.isNull() || session->isVideo() || session->isAudio()) {
            request->reportFailed();
        } else if (session->isImage()) {
            // A new picture while one is shown: decoded here and answered when its decode ends
            // (the controller waits for that answer). The earlier picture's decode goes.
            if (m_image != nullptr) m_image->abortDecode();
            // Comes before startDecode(), which takes the session from m_request; it also answers
            // a request still open for the earlier picture as failed.
            setDlnaDmrDecode(request);
            stopSlideshowTimer();
            hidePauseIcon();
            hideShuffleLoopIcons();
            showBusy(true);
            startDecode(RENDERER_PICTURE);
            setState(SINGLE_DECODING);
        }
        break;
    }
    case IVRADlnaDmrRequest::STOP:
        cleanupAndEndDialog(0);
        request->reportSuccess();
        break;
    case IVRADlnaDmrRequest::SET_SPEED: request->reportSuccess(); break;
    default: request->reportFailed(); break;
    }
    return true;
}

bool JpegDisplayDialog::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UIKeyPressMessage::MessageType:
        if (onKey(static_cast<const UIKeyPressMessage&>(message).key())) return true;
        break;
    case UITimerMessage::MessageType:
        if (m_slideShowTimer.fired(message)) {
            onSlideShowTimer();
            return true;
        }
        if (m_helpBarTimer.fired(message)) {
            showHelpBar(false);
            return true;
        }
        if (m_decodeTimer.fired(message)) {
            // Uses the stored index rather than current(), because after a delayed runFrom() it is
            // the next picture that is due.
            startDecode(m_decodeIndex);
            return true;
        }
        break;
    case UIImageDecodedNotificationMessage::MessageType: {
        const auto& decoded = static_cast<const UIImageDecodedNotificationMessage&>(message);
        // Only the viewer's own decodes: a play-list index or the latest renderer picture (a
        // picture box tags its decodes with itself; an earlier renderer picture's is dropped).
        const intptr_t tag = tagOf(decoded.imageUserData());
        const bool renderer = tag < 0 && tag == m_rendererTag;
        const bool listed = tag >= 0 && tag < (m_list != nullptr ? m_list->size() : 0);
        if ((renderer || listed) &&
            (decoded.result() == UIImageDecodedNotificationMessage::DECODED || decoded.result() == UIImageDecodedNotificationMessage::FAILED))
            onDecodeResult(decoded.result() == UIImageDecodedNotificationMessage::DECODED, renderer ? int(RENDERER_PICTURE) : int(tag));
        // Results with another tag or outcome are consumed too and change nothing.
        return true;
    }
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE:
        // Another drive's removal does not concern the viewer; false leaves the message unhandled.
        if (static_cast<const MediaBrowserRemovableDeviceDisconnectedMessage&>(message).drive_number() != m_drive) return false;
        cleanupAndEndDialog(2);
        return true;
    case InternetDisconnectedMessage::MessageType:
        // The first entry stands for the whole list: if it is a local file, the viewer stays open
        // without the network. A viewer without a list shows a renderer's picture and is closed.
        if (m_list == nullptr || !m_list->isFileOnLocalDisk(0)) cleanupAndEndDialog(2);
        return true;
    case UIDlnaDiscoveryMessage::MessageType:
        // A removal message may be about any device, so the viewer's own device is asked whether
        // it is the one that has gone.
        if (static_cast<const UIDlnaDiscoveryMessage&>(message).subtype() != UIDlnaDiscoveryMessage::DEVICE_REMOVED || m_device.isNull() ||
            !m_device->isRemoved())
            return false;
        cleanupAndEndDialog(2);
        return true;
    case UIDlnaDmrRequestMessage::MessageType: return onDlnaDmrMessage(message);
    default: break;
    }
    return SVGDialog::handleMessage(message);
}
