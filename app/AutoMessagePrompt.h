// AutoMessagePrompt: a message over the picture (layout 61) with the text's first line in its title
// place and the lines after it (a text written for several lines: a run of line feeds and carriage
// returns between them) each on its own line in the body under the title band: the prompt grows
// upwards by what the layout's body cannot hold, the title band kept as it is (beyond six lines
// the rest goes on the last, each break as a space); and, by mode, buttons under it. Mode 0: "OK" (string 932), result 1. Mode 1: "No" (string 1060,
// result 2) on the left and "Yes" (string 641, result 1) on the right; "Yes" has the focus unless
// setFocusToLeft() was called. Mode 2: no button, the prompt ends by itself after 3000 ms (or the
// setTimeout time) with 0. Mode 3: no button and no timer. "select" presses the focused button,
// left and right move the focus, "exit" leaves with 0; other keys are consumed. create() and
// init() show it without a modal loop, destroy() removes it; doModal() runs it. UI thread only.
#ifndef APP_AUTOMESSAGEPROMPT_H
#define APP_AUTOMESSAGEPROMPT_H

#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/UString.h"

#include <memory>
#include <vector>

class DemoApp;
struct UITimerHandle;

class AutoMessagePrompt : public SVGDialog {
public:
    enum MessageMode { OK_MESSAGE = 0, YES_NO_MESSAGE = 1, TIMED_MESSAGE = 2, PLAIN_MESSAGE = 3 };
    enum : int {
        LAYOUT = 61,
        OK_STRING = 932,
        YES_STRING = 641,
        NO_STRING = 1060,
        TIMEOUT_TIMER_ID = 1,
        DEFAULT_TIMEOUT_MS = 3000,
        // The narrowest prompt: two buttons with their gaps.
        MINIMUM_WIDTH = 480,
        BUTTON_WIDTH = 200,
        BUTTON_HEIGHT = 40,
        BUTTON_GAP = 20,
        // The body's lines (a text's lines after its first): from below the title band's edge, one
        // under the other at the title's height, clear of the buttons by BODY_LINE_GAP (of the
        // lower edge by BODY_BOTTOM_GAP without buttons); at most MAXIMUM_BODY_LINES of them.
        BODY_TOP_GAP = 14,
        BODY_LINE_GAP = 2,
        BODY_BOTTOM_GAP = 12,
        MAXIMUM_BODY_LINES = 6,
    };
    // The button ids are the results they give.
    enum : int { FIRST_BUTTON = 1, SECOND_BUTTON = 2 };

    AutoMessagePrompt(UIFramework& framework, SVGContext& context, int stringId, MessageMode mode, DemoApp* app);
    AutoMessagePrompt(UIFramework& framework, SVGContext& context, const UString& text, MessageMode mode, DemoApp* app);
    ~AutoMessagePrompt() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    // A width below MINIMUM_WIDTH (or wider than the screen) is ignored; the prompt keeps its centre.
    void setWidth(int width);
    // The time after which the prompt ends by itself with 0 (any mode; 0 switches it off).
    void setTimeout(int seconds);
    void setButtonStringId(int first, int second);
    void setFocusToLeft();
    void setTestMenuAllowed(bool allowed) { m_testMenuAllowed = allowed; }

    MessageMode mode() const { return m_mode; }
    // The result of the focused button, 0 without buttons.
    int focusedButton() const;
    bool isTimerArmed() const { return m_timer != nullptr; }
    const UString& text() const { return m_text; }
    // The text's lines, as the prompt shows them: split at each line break (a run of carriage
    // returns and line feeds), the spaces around a break left out, empty lines dropped.
    static std::vector<UString> linesOf(const UString& text);
    // The body's line boxes under the title band (none for a text of one line).
    size_t bodyLineCount() const { return m_body.size(); }
    SVGTextBox& bodyLine(size_t i) { return *m_body[i]; }
    SVGTextBox& textBox() { return m_textBox; }
    bool isTestMenuAllowed() const { return m_testMenuAllowed; }

private:
    void drawAcross(int splitY, int extra);
    void layoutButtons();
    bool hasButtons() const;
    static std::vector<UString> bodyLines(const std::vector<UString>& lines);
    // Shows the focus of the "Yes"/"No" pair on the button m_focusLeft names, once they exist.
    void showPairFocus();
    void stopTimer();
    void finish(int result);

    MessageMode m_mode;
    UString m_text;
    int m_textId;
    SVGTextBox m_textBox;
    std::vector<std::unique_ptr<SVGTextBox>> m_body;
    SVGButton m_first;   // "OK" or "Yes"
    SVGButton m_second;  // "No"
    int m_firstString;
    int m_secondString;
    bool m_focusLeft = false;
    int m_width = 0;
    int m_timeoutMs;
    bool m_testMenuAllowed = false;
    UITimerHandle* m_timer = nullptr;
};

#endif
