/*
 * Shows the state of a video file being played: name, description, speed, position, duration and a
 * progress bar, with a help bar of the usable keys. init makes the widgets that are not there yet
 * and ends with updateState, which passes to displayDetails when the banner is created and
 * visible. The values are read from the model at each refresh, except the duration, which is kept
 * once known. Key presses go to the controller, which decides what they do.
 */
#include "app/mediabrowser/VideoFilePlaybackBanner.h"

#include "app/DemoApp.h"
#include "app/PlaybackBanner.h"
#include "app/SVGHelpBar.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/videofileplaybackbanner", true);

enum : int {
    IMAGE_PLAY = 147, IMAGE_STOP = 123, IMAGE_PAUSE = 241, IMAGE_LEFT_DOUBLE = 210, IMAGE_RIGHT_DOUBLE = 105, IMAGE_AUDIO = 83, IMAGE_GREEN = 66,
    IMAGE_FOLLOW_ME = 121
};
enum : int {
    TEXT_PLAY = 1164, TEXT_STOP = 1041, TEXT_PAUSE = 1147, TEXT_REWIND = 790, TEXT_FORWARD = 493, TEXT_SUBTITLE_AUDIO = 140, TEXT_PLAY_FROM_OFFSET = 423,
    TEXT_FOLLOW_ME = 975
};
}  // namespace

VideoFilePlaybackBanner::VideoFilePlaybackBanner(UIFramework& framework, SVGContext& context, DemoApp& app, AnyFilePlaybackController& controller,
                                                 AnyFilePlaybackModel& model, bool trickPlay, bool followMe)
    : Banner(framework, context, LAYOUT, app, false),
      m_title(framework, context),
      m_name(framework, context),
      m_speedIcon(framework, context),
      m_speedFactor(framework, context),
      m_description(framework, context),
      m_progress(framework, context),
      m_position(framework, context),
      m_duration(framework, context),
      m_controller(controller),
      m_model(model),
      m_trickPlay(trickPlay),
      m_followMe(followMe) {
    // When the model cannot answer, both flags are cleared, whatever the call may have left in
    // them. The modes are asked for once, here, so the help bar shows what was supported at
    // construction.
    if (!m_model.getSupportedSeekModes(&m_timeSeek, &m_byteSeek)) m_timeSeek = m_byteSeek = false;
}

// The help bar is made on demand in init and owned here; deleting a null pointer does nothing.
VideoFilePlaybackBanner::~VideoFilePlaybackBanner() { delete m_helpBar; }

// Chooses the keys from its arguments alone. Trick play gives a fixed set of seven and ignores the
// other flags. Otherwise there are two panes, three with followMe, and four when a seek mode is
// supported as well; without followMe the seek modes add nothing.
std::vector<std::pair<int, int>> VideoFilePlaybackBanner::helpPanes(bool trickPlay, bool followMe, bool timeSeek, bool byteSeek) {
    if (trickPlay)
        return {{IMAGE_PLAY, TEXT_PLAY},           {IMAGE_STOP, TEXT_STOP},           {IMAGE_PAUSE, TEXT_PAUSE},
                {IMAGE_LEFT_DOUBLE, TEXT_REWIND},  {IMAGE_RIGHT_DOUBLE, TEXT_FORWARD}, {IMAGE_AUDIO, TEXT_SUBTITLE_AUDIO},
                {IMAGE_GREEN, TEXT_PLAY_FROM_OFFSET}};
    std::vector<std::pair<int, int>> panes = {{IMAGE_STOP, TEXT_STOP}, {IMAGE_AUDIO, TEXT_SUBTITLE_AUDIO}};
    if (followMe) {
        if (timeSeek || byteSeek) panes.push_back({IMAGE_GREEN, TEXT_PLAY_FROM_OFFSET});
        panes.push_back({IMAGE_FOLLOW_ME, TEXT_FOLLOW_ME});
    }
    return panes;
}

// May be called again while widgets exist: the isCreated tests keep those already made, and the
// help bar's panes and the details are refreshed.
void VideoFilePlaybackBanner::init() {
    Banner::init();
    UIResourceManager* resources = m_framework.resourceManager();
    // The title depends on the layout having a place for it; without a resource manager it is
    // created with an empty text.
    if (place(UString("dialogTitle")) != nullptr && !m_title.isCreated()) {
        m_title.setFocus(false);
        create(m_title, UString("dialogTitle"), resources != nullptr ? resources->lookupString(TITLE_STRING) : UString(), 1);
    }
    // The two arrays run in parallel: the box at an index goes to the place at the same index. The
    // boxes start empty and get their texts from displayDetails.
    SVGTextBox* boxes[] = {&m_name, &m_description, &m_position, &m_duration};
    const char* places[] = {"channelName", "eventName", "recordingLeft", "recordingDuration"};
    for (int i = 0; i < 4; ++i) {
        if (boxes[i]->isCreated()) continue;
        boxes[i]->setFocus(false);
        // The rectangle's two colours come with the box (SVGWidgetDialog::create).
        create(*boxes[i], UString(places[i]), UString(), 1);
    }
    if (!m_progress.isCreated()) {
        // The same drawing is set for all four widget states, so the bar looks alike in each; this
        // is done before create.
        for (int state = 0; state < 4; ++state) m_progress.setSVGName(SVGWindow::WIDGET_STATE(state), PROGRESS_LAYOUT);
        create(m_progress, UString("recordingProgressBar"));
    }
    if (const RectangleDescription* r = place(UString("helpBar"))) {
        if (m_helpBar == nullptr) m_helpBar = new SVGHelpBar(m_framework, m_context, -1);
        if (!m_helpBar->isCreated()) m_helpBar->create(*r, this);
        // Up to four keys stand on one line; more take two, laid out in columns: the first line's
        // panes first, then the second line's, as many panes on.
        const std::vector<std::pair<int, int>> panes = helpPanes(m_trickPlay, m_followMe, m_timeSeek, m_byteSeek);
        // Rounds up, so the first line is never the shorter one. Seven panes give (7 + 1) / 2 = 4
        // columns: panes 0 to 3 on the first line, 4 to 6 on the second, and the eighth slot is
        // filled with an empty pane to complete the grid.
        const size_t columns = panes.size() <= 4 ? panes.size() : (panes.size() + 1) / 2;
        for (size_t i = 0; i < columns; ++i) m_helpBar->setPane(int(i), panes[i].first, panes[i].second, 1);
        if (panes.size() > columns)
            for (size_t i = 0; i < columns; ++i) {
                const size_t from = columns + i;
                if (from < panes.size())
                    m_helpBar->setPane(int(columns + i), panes[from].first, panes[from].second, 2);
                else
                    m_helpBar->setPane(int(columns + i), SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 2);
            }
        m_helpBar->update();
    }
    updateState();
}

// Takes down the dialog and the child widgets before the banner itself. Each is tested first,
// since the title or the help bar may never have been made. The help bar object is kept, so a
// later init can create it again.
void VideoFilePlaybackBanner::destroy() {
    hideSynopsisDialog();
    if (m_helpBar != nullptr && m_helpBar->isCreated()) m_helpBar->destroy();
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_title, &m_name, &m_speedIcon, &m_speedFactor, &m_description, &m_progress, &m_position, &m_duration})
        if (w->isCreated()) w->destroy();
    Banner::destroy();
}

bool VideoFilePlaybackBanner::handleMessage(const UIAnyMessage& message) {
    // The controller's answer is final: a key it does not handle is not offered to Banner.
    if (message.type() == UIKeyPressMessage::MessageType) return m_controller.handleKey(static_cast<const UIKeyPressMessage&>(message));
    return Banner::handleMessage(message);
}

void VideoFilePlaybackBanner::updateState() {
    if (!isCreated() || !isVisible()) return;
    displayDetails();
}

// Reads the model and brings the widgets in line with it, noting what is shown in the m_shown
// members. The two speed widgets are destroyed and made anew on each refresh, so nothing set on
// them from outside lasts; the others only get new values.
void VideoFilePlaybackBanner::displayDetails() {
    const int speed = m_model.getPlaybackSpeed();
    m_shownIcon = PlaybackBanner::speedIcon(speed);
    m_shownFactor = UString(PlaybackBanner::speedFactor(speed).c_str());
    if (m_speedIcon.isCreated()) m_speedIcon.destroy();
    if (m_speedFactor.isCreated()) m_speedFactor.destroy();
    create(m_speedIcon, UString("speedIcon"), m_shownIcon);
    m_speedFactor.setFocus(false);
    create(m_speedFactor, UString("speedFactor"), m_shownFactor, 1);
    if (m_name.isCreated()) m_name.setText(m_model.getName());
    if (m_description.isCreated()) m_description.setText(m_model.getDescription());
    int position = m_model.getPlaybackTime();
    // A negative time is shown as the beginning; it would also turn into a huge number in the
    // unsigned percentage below.
    if (position < 0) position = 0;
    const UString positionText(PlaybackBanner::timeText(position).c_str());
    // Zero stands for a duration not yet known, so the model is asked again at each refresh until
    // it gives a positive total. After that the stored value is used and later changes in the
    // model are not seen.
    if (m_duration_s == 0) {
        int total = m_model.getTotalPlaybackTime();
        m_duration_s = total > 0 ? unsigned(total) : 0;
    }
    if (m_duration_s != 0) {
        m_shownPosition = positionText;
        m_shownDuration = UString(PlaybackBanner::timeText(int(m_duration_s)).c_str());
        m_progressShown = true;
        if (m_progress.isCreated()) {
            m_progress.setVisible(true);
            // The product is formed in 64 bits so that a long position times 100 cannot overflow,
            // and the division drops the fraction: 1500 s of 5400 s gives 27. The branch
            // guarantees a divisor other than zero.
            m_progress.setPercentage(unsigned(uint64_t(position) * 100u / m_duration_s));
        }
    } else {
        // Without a duration there is nothing to measure against, so the elapsed time moves to the
        // duration's place, the position's place is emptied and the bar is hidden.
        m_shownPosition = UString();
        m_shownDuration = positionText;
        m_progressShown = false;
        if (m_progress.isCreated()) m_progress.setVisible(false);
    }
    if (m_position.isCreated()) m_position.setText(m_shownPosition);
    if (m_duration.isCreated()) m_duration.setText(m_shownDuration);
    displayTime();
    // One update after the texts, bar and speed widgets have changed, so they appear together.
    m_framework.updateDisplay();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("speed %d icon %d factor \"%s\" position \"%s\" duration \"%s\" progress %s\n", speed, m_shownIcon, m_shownFactor.charArray(),
                              m_shownPosition.charArray(), m_shownDuration.charArray(), m_progressShown ? "shown" : "hidden"));
}
