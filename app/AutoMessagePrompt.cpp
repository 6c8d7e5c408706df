#include "app/AutoMessagePrompt.h"

#include "svg_widgets_src/HorizontalMaskScaleTransform.h"
#include "svg_widgets_src/OpaqueBodyFacade.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <string>

namespace {
QuoltTracer s_tracer("app/automessageprompt", true);
const int kScreenWidth = 1280;
}  // namespace

AutoMessagePrompt::AutoMessagePrompt(UIFramework& framework, SVGContext& context, int stringId, MessageMode mode, DemoApp*)
    : SVGDialog(framework, context, LAYOUT), m_mode(mode), m_textId(stringId), m_textBox(framework, context), m_first(framework, context),
      m_second(framework, context), m_firstString(mode == YES_NO_MESSAGE ? YES_STRING : OK_STRING), m_secondString(NO_STRING),
      m_timeoutMs(mode == TIMED_MESSAGE ? DEFAULT_TIMEOUT_MS : 0) {
    UIResourceManager* resources = framework.resourceManager();
    if (resources != nullptr) resources->lookupString(stringId, m_text);
}

AutoMessagePrompt::AutoMessagePrompt(UIFramework& framework, SVGContext& context, const UString& text, MessageMode mode, DemoApp* app)
    : AutoMessagePrompt(framework, context, -1, mode, app) {
    m_text = text;
}

AutoMessagePrompt::~AutoMessagePrompt() { stopTimer(); }

std::vector<UString> AutoMessagePrompt::linesOf(const UString& text) {
    std::vector<UString> lines;
    const char* bytes = text.charArray();
    unsigned n = text.byteLength();
    std::string line;
    auto end = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(UString(line.data() + first, unsigned(line.size() - first)));
        line.clear();
    };
    for (unsigned i = 0; i < n; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            end();
        } else {
            line += bytes[i];
        }
    }
    end();
    return lines;
}

// Stretches the layout below a line across the prompt's body: points at or below it move down by
// the height the body's lines need beyond what the layout gives them; the title band above keeps
// its place and height, and the frame and the body's fill reach the lower edge. On top of the
// horizontal stretch across the prompt's own width.
class TallerBodyTransform : public Transform {
public:
    TallerBodyTransform(const Transform& across, int splitY, int extra) : m_across(across), m_splitY(splitY), m_extra(extra) {}
    int transformWidth(int width) const override { return m_across.transformWidth(width); }
    int transformHeight(int height) const override { return m_across.transformHeight(height); }
    void transformPoint(IVRAPoint& p) const override {
        m_across.transformPoint(p);
        if (p.y >= m_splitY) p.y += m_extra;
    }
    void transformRect(IVRARect& r) const override {
        m_across.transformRect(r);
        IVRAPoint topLeft = r.topLeft(), bottomRight = r.bottomRight();
        if (topLeft.y >= m_splitY) topLeft.y += m_extra;
        if (bottomRight.y >= m_splitY) bottomRight.y += m_extra;
        r = IVRARect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }

private:
    const Transform& m_across;
    int m_splitY;
    int m_extra;
};

bool AutoMessagePrompt::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    int narrowedBy = m_width > 0 ? getWindowRect().width() - m_width : 0;
    // The title place as the layout has it, kept by value: drawing the prompt across its own width
    // below refills the dialog's rectangles (stretched), which the text keeps its margins from.
    const RectangleDescription* place = getDescription(UString("dialogTitle"));
    bool hasText = place != nullptr;
    RectangleDescription title;
    if (hasText) title = *place;
    std::vector<UString> lines = hasText ? linesOf(m_text) : std::vector<UString>();
    std::vector<UString> body = bodyLines(lines);
    // The body's lines start under the title band's edge and take the title's height each; what
    // the layout's body cannot hold above the buttons makes the prompt taller (upwards: it stays
    // above the bottom of the screen where the layout puts it).
    int bodyTop = hasText ? title.rect.bottomRight().y + BODY_TOP_GAP : 0;
    int lineHeight = hasText ? title.rect.height() : 0;
    int extra = 0;
    if (!body.empty()) {
        int height = getWindowRect().height();
        int bottom = hasButtons() ? height - BUTTON_GAP - BUTTON_HEIGHT - BODY_LINE_GAP : height - BODY_BOTTOM_GAP;
        extra = std::max(0, bodyTop + int(body.size()) * lineHeight - bottom);
    }
    if (narrowedBy != 0 || extra != 0) {
        IVRARect r = getWindowRect();
        int left = r.topLeft().x + narrowedBy / 2;
        int width = r.width() - narrowedBy;
        SVGWindow::setWindowRect(IVRARect(left, r.topLeft().y - extra, left + width, r.bottomRight().y));
    }
    drawAcross(bodyTop, extra);
    if (hasText) {
        m_textBox.overrideTextColours(title.strokeColour, title.fillColour);
        m_textBox.setFocus(false);
        // The text place keeps its margins from both sides of a prompt of another width.
        IVRARect r = title.rect;
        IVRARect textPlace(r.topLeft().x, r.topLeft().y, r.bottomRight().x - narrowedBy, r.bottomRight().y);
        m_textBox.create(0, lines.empty() ? UString() : lines.front(), textPlace, 1, this);
        for (size_t i = 0; i < body.size(); ++i) {
            std::unique_ptr<SVGTextBox> box(new SVGTextBox(m_framework, m_context));
            box->overrideTextColours(title.strokeColour, title.fillColour);
            box->setFocus(false);
            int top = bodyTop + int(i) * lineHeight;
            box->create(int(i) + 1, body[i], IVRARect(textPlace.topLeft().x, top, textPlace.bottomRight().x, top + lineHeight), 1, this);
            m_body.push_back(std::move(box));
        }
    }
    layoutButtons();
    IVRARect r = getWindowRect();
    std::string shown;
    for (const UString& line : linesOf(m_text)) {
        if (!shown.empty()) shown += ' ';
        shown.append(line.charArray(), line.byteLength());
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("prompt shows at (%d, %d)-(%d, %d): %s\n", r.topLeft().x, r.topLeft().y, r.bottomRight().x, r.bottomRight().y,
                              shown.c_str()));
    return true;
}

bool AutoMessagePrompt::hasButtons() const { return m_mode == OK_MESSAGE || m_mode == YES_NO_MESSAGE; }

// The lines after the first; beyond MAXIMUM_BODY_LINES the rest goes on the last one, each break
// as a space.
std::vector<UString> AutoMessagePrompt::bodyLines(const std::vector<UString>& lines) {
    if (lines.size() < 2) return std::vector<UString>();
    std::vector<UString> body(lines.begin() + 1, lines.end());
    if (body.size() > size_t(MAXIMUM_BODY_LINES)) {
        std::string rest;
        for (size_t i = MAXIMUM_BODY_LINES - 1; i < body.size(); ++i) {
            if (!rest.empty()) rest += ' ';
            rest.append(body[i].charArray(), body[i].byteLength());
        }
        body.resize(MAXIMUM_BODY_LINES);
        body.back() = UString(rest.data(), unsigned(rest.size()));
    }
    return body;
}

// The layout drawn stretched across the prompt's own width and, for the lines of a longer text,
// down its taller body (the title band keeps its height): the frame, the title band and the line
// under it reach both sides of a narrower or wider prompt, where a drawing placed from the
// layout's left would be cut off or stop short on the right. The stroke widths are not scaled.
// The body is drawn opaque (OpaqueBodyFacade).
void AutoMessagePrompt::drawAcross(int splitY, int extra) {
    SVGContainer* layout = updateSVGData();
    if (layout == nullptr || m_context.getSVGRenderer() == nullptr) return;
    IVRARect window = getWindowRect();
    m_surface.resizeUISurface(window);
    // The dialog's own first drawing goes: the surface keeps only this one.
    m_surface.clearUISurface();
    HorizontalMaskScaleTransform across;
    across.setSurfaceUIRect(IVRARect(IVRAPoint(0, extra), window.width(), window.height() - extra));
    across.setMaskContainer(&m_rects);
    across.setMaskName(WidgetStandardNames::MAIN_RECTANGLE);
    OpaqueBodyFacade opaque(m_surface);
    TallerBodyTransform taller(across, splitY, extra);
    m_context.getSVGRenderer()->render(&opaque, layout, m_rects, &taller);
}

// The buttons sit centred at the bottom of the prompt: "No" left of "Yes", or "OK" alone.
void AutoMessagePrompt::layoutButtons() {
    if (m_mode != OK_MESSAGE && m_mode != YES_NO_MESSAGE) return;
    int width = getWindowRect().width(), height = getWindowRect().height();
    int top = height - BUTTON_GAP - BUTTON_HEIGHT;
    if (m_mode == OK_MESSAGE) {
        int left = (width - BUTTON_WIDTH) / 2;
        m_first.create(FIRST_BUTTON, m_firstString, IVRARect(left, top, left + BUTTON_WIDTH, top + BUTTON_HEIGHT), this);
        m_first.setFocus(true);
        return;
    }
    int middle = width / 2;
    m_second.create(SECOND_BUTTON, m_secondString, IVRARect(middle - BUTTON_GAP / 2 - BUTTON_WIDTH, top, middle - BUTTON_GAP / 2, top + BUTTON_HEIGHT), this);
    m_first.create(FIRST_BUTTON, m_firstString, IVRARect(middle + BUTTON_GAP / 2, top, middle + BUTTON_GAP / 2 + BUTTON_WIDTH, top + BUTTON_HEIGHT), this);
    showPairFocus();
}

void AutoMessagePrompt::showPairFocus() {
    if (!m_first.isCreated()) return;
    m_second.setFocus(m_focusLeft);
    m_first.setFocus(!m_focusLeft);
}

void AutoMessagePrompt::init() {
    stopTimer();
    if (m_timeoutMs > 0) m_timer = m_framework.setTimer(targetHandle(), unsigned(m_timeoutMs), TIMEOUT_TIMER_ID);
}

void AutoMessagePrompt::destroy() {
    stopTimer();
    for (auto& line : m_body) line->destroy();
    m_body.clear();
    SVGDialog::destroy();
}

void AutoMessagePrompt::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

void AutoMessagePrompt::finish(int result) {
    stopTimer();
    endDialog(result);
}

bool AutoMessagePrompt::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == TIMEOUT_TIMER_ID) {
        // The one-shot timer has fired: its handle is the framework's to free.
        m_timer = nullptr;
        endDialog(0);
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool AutoMessagePrompt::onKeyPress(const UIKeyPressMessage& key) {
    switch (key.key()) {
    case ZAZ_KEY_SELECT:
        if (m_mode == OK_MESSAGE || m_mode == YES_NO_MESSAGE) finish(focusedButton());
        break;
    case ZAZ_KEY_EXIT:
        finish(0);
        break;
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT:
        if (m_mode == YES_NO_MESSAGE) {
            m_focusLeft = key.key() == ZAZ_KEY_LEFT;
            showPairFocus();
        }
        break;
    default:
        break;
    }
    return true;
}

int AutoMessagePrompt::focusedButton() const {
    if (m_mode == OK_MESSAGE) return FIRST_BUTTON;
    if (m_mode == YES_NO_MESSAGE) return m_focusLeft ? SECOND_BUTTON : FIRST_BUTTON;
    return 0;
}

void AutoMessagePrompt::setWidth(int width) {
    if (width < MINIMUM_WIDTH || width > kScreenWidth) return;
    m_width = width;
}

void AutoMessagePrompt::setTimeout(int seconds) { m_timeoutMs = seconds > 0 ? seconds * 1000 : 0; }

void AutoMessagePrompt::setButtonStringId(int first, int second) {
    m_firstString = first;
    m_secondString = second;
}

void AutoMessagePrompt::setFocusToLeft() {
    if (m_mode != YES_NO_MESSAGE) return;
    m_focusLeft = true;
    showPairFocus();
}
