#include "app/PlaybackPosition.h"

#include "app/DemoApp.h"
#include "app/SVGHelpBar.h"
#include "app/mediabrowser/AnyFilePlayback.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/PlaybackPosition", true);

enum : int {
    KEY_ZERO = 512, KEY_NINE = 521, KEY_LEFT = 524, KEY_RIGHT = 525, KEY_SELECT = 526, KEY_EXIT = 528, KEY_YELLOW = 531, KEY_BLUE = 532,
    KEY_STOP = 533, KEY_MENU = 557
};
}  // namespace

PlaybackPosition::PlaybackPosition(UIFramework& framework, SVGContext& context, DemoApp& app, AnyFilePlaybackController& controller,
                                   AnyFilePlaybackModel& model)
    : SVGFullScreenDialog(framework, context, LAYOUT, app.preferences()),
      m_app(app),
      m_titleBox(framework, context),
      m_separator(framework, context),
      m_target(framework, context),
      m_duration(framework, context),
      m_controller(controller),
      m_model(model) {
    m_target.setEntryMode(SVGTextEntryBox::TIME_SECONDS);
    m_duration.setEntryMode(SVGTextEntryBox::TIME_SECONDS);
}

PlaybackPosition::~PlaybackPosition() { delete m_helpBarOwn; }

int PlaybackPosition::formatFor(int d) {
    if (d < 10) return 0;
    if (d < 60) return 1;
    if (d < 600) return 2;
    if (d < 3600) return 3;
    if (d < 36000) return 4;
    return 5;
}

std::string PlaybackPosition::formatted(int format, unsigned s) {
    char text[40];
    switch (format) {
    case 0: std::snprintf(text, sizeof text, "%u", s); break;
    case 1: std::snprintf(text, sizeof text, "%02u", s); break;
    case 2: std::snprintf(text, sizeof text, "%u%s%02u", s / 60, ":", s % 60); break;
    case 3: std::snprintf(text, sizeof text, "%02u%s%02u", s / 60, ":", s % 60); break;
    case 4: std::snprintf(text, sizeof text, "%u%s%02u%s%02u", s / 3600, ":", (s % 3600) / 60, ":", s % 60); break;
    default: std::snprintf(text, sizeof text, "%02u%s%02u%s%02u", s / 3600, ":", (s % 3600) / 60, ":", s % 60); break;
    }
    return text;
}

int PlaybackPosition::placeValue(int format, int p) {
    static const int values[6][8] = {
        {1, 0, 0, 0, 0, 0, 0, 0},        {10, 1, 0, 0, 0, 0, 0, 0},        {60, 0, 10, 1, 0, 0, 0, 0},
        {600, 60, 0, 10, 1, 0, 0, 0},    {3600, 0, 600, 60, 0, 10, 1, 0},  {36000, 3600, 0, 600, 60, 0, 10, 1},
    };
    if (format < 0 || format > 5 || p < 0 || p > 7) return 0;
    return values[format][p];
}

void PlaybackPosition::init() {
    SVGFullScreenDialog::init();
    UIResourceManager* resources = m_framework.resourceManager();
    auto text = [&](int id) { return resources != nullptr ? resources->lookupString(id) : UString(); };
    if (place(UString("dialogTitle")) != nullptr && !m_titleBox.isCreated()) {
        m_titleBox.setFocus(false);
        create(m_titleBox, UString("dialogTitle"), text(TITLE_STRING), 1);
    }
    if (const RectangleDescription* r = place(UString("targetTime"))) {
        m_target.create(0, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
    }
    if (place(UString("separatorLabel")) != nullptr && !m_separator.isCreated()) {
        m_separator.setFocus(false);
        create(m_separator, UString("separatorLabel"), UString("/"), 1);
    }
    if (const RectangleDescription* r = place(UString("totalTime"))) {
        m_duration.create(2, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
        m_duration.setFocus(false);
    }
    if (const RectangleDescription* r = place(UString("helpBar"))) {
        if (m_helpBarOwn == nullptr) m_helpBarOwn = new SVGHelpBar(m_framework, m_context, -1);
        if (!m_helpBarOwn->isCreated()) m_helpBarOwn->create(*r, this);
        m_helpBarOwn->setPane(0, OK_IMAGE, OK_STRING, 1);
        m_helpBarOwn->setPane(1, YELLOW_IMAGE, CANCEL_STRING, 1);
        m_helpBarOwn->update();
    }
    initialiseFields();
    m_framework.updateDisplay();
}

void PlaybackPosition::initialiseFields() {
    int d = m_model.getTotalPlaybackTime();
    if (d < 0) d = 0;
    m_format = formatFor(d);
    const std::string zeros = formatted(m_format, 0);
    m_target.setMaxNoOfChars(int(zeros.size()));
    m_duration.setMaxNoOfChars(int(zeros.size()));
    m_target.setText(UString(zeros.c_str()));
    m_target.setCurrentChar(0);
    m_target.setFocus(true);
    m_duration.setText(UString(formatted(m_format, unsigned(d)).c_str()));
    m_targetSeconds = 0;
    trace_output(&s_tracer, 3, 1, 0, trace_string("duration %s, target %s\n", formatted(m_format, unsigned(d)).c_str(), zeros.c_str()));
}

void PlaybackPosition::destroy() {
    if (m_helpBarOwn != nullptr && m_helpBarOwn->isCreated()) m_helpBarOwn->destroy();
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_titleBox, &m_separator, &m_target, &m_duration})
        if (w->isCreated()) w->destroy();
    SVGFullScreenDialog::destroy();
}

void PlaybackPosition::getTargetTime(int& hours, int& minutes, int& seconds) const {
    int number = m_target.getNumericContents();
    if (number < 0) number = 0;
    hours = number / 10000;
    minutes = (number % 10000) / 100;
    seconds = number % 100;
}

int PlaybackPosition::getTargetTime() const {
    // The field's digits in their form's places.
    const std::string shown(m_target.getText().charArray());
    int total = 0;
    for (int i = 0; i < int(shown.size()); ++i)
        if (shown[size_t(i)] >= '0' && shown[size_t(i)] <= '9') total += placeValue(m_format, i) * (shown[size_t(i)] - '0');
    return total;
}

bool PlaybackPosition::onDigitPress(int key) {
    const int t = getTargetTime();
    const int pos = m_target.getCurrentChar();
    const int current = m_target.getCharNumericContent(pos);
    const int d = m_model.getTotalPlaybackTime();
    const int digit = key - KEY_ZERO;
    const int w = placeValue(m_format, pos);
    const int candidate = t + w * (digit - (current < 0 ? 0 : current));
    if (candidate < d) {
        m_targetSeconds = candidate;
        m_target.onDigit(ZAZ_keypressId(key));
    } else {
        m_target.onKeyLeftRight(ZAZ_keypressId(KEY_RIGHT));
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("digit %d at %d: %s, target \"%s\"\n", digit, pos, candidate < d ? "taken" : "refused", m_target.getText().charArray()));
    m_framework.updateDisplay();
    return true;
}

bool PlaybackPosition::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const auto& press = static_cast<const UIKeyPressMessage&>(message);
    const int key = press.key();
    if (key >= KEY_ZERO && key <= KEY_NINE) return onDigitPress(key);
    switch (key) {
    case KEY_SELECT:
        trace_output(&s_tracer, 3, 1, 0, trace_string("play from %d s\n", getTargetTime()));
        endDialog(getTargetTime());
        return true;
    case KEY_MENU:
    case KEY_EXIT:
    case KEY_STOP:
    case KEY_BLUE:
    case KEY_YELLOW: quit(); return true;
    case KEY_RIGHT:
    case KEY_LEFT:
        m_target.onKeyLeftRight(ZAZ_keypressId(key));
        m_framework.updateDisplay();
        return true;
    default: return m_controller.handleKey(press);
    }
}
