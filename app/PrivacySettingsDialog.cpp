/*
 * Runs the cookie consent page: it builds the widgets, moves one focus among them and stores the
 * viewer's choice. Keys enter through handleMessage(), which either scrolls the notice, asks
 * focusAfter() for the next widget or acts on the focused one. m_focus is the shared state that
 * decides what select does and which help is shown, and setFocusTo() changes it together with the
 * widgets and the help bar. A choice is saved at once, not when the dialog ends.
 */
#include "app/PrivacySettingsDialog.h"

#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
// The module's tracer; the dialog writes no lines through it.
QuoltTracer s_tracer("app_stb/PrivacySettingsDialog", false);

const int kPrivacyBackKey = 620;
const int kPrivacyNavigationImage = 57, kPrivacyOkImage = 24, kPrivacyUpDownImage = 132;
const int kPrivacyNavigationString = 253, kPrivacyEnableDisableString = 769, kPrivacyContinueString = 866, kPrivacyReadTextString = 163;
}  // namespace

PrivacySettingsDialog::PrivacySettingsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                             bool ignorePower)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_ignorePower(ignorePower),
      m_label(framework, context),
      m_on(framework, context),
      m_off(framework, context),
      m_ok(framework, context),
      m_information(framework, context) {}

PrivacySettingsDialog::~PrivacySettingsDialog() {}

void PrivacySettingsDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    m_label.setFocus(false);
    m_label.setScrollUpKey(ZAZ_KEY_NONE);
    m_label.setScrollDownKey(ZAZ_KEY_NONE);
    create(m_label, UString("cookiesButtonLabel"), COOKIES_LABEL_STRING, 1);
    const struct {
        SVGButton* button;
        const char* name;
        int textId;
    } buttons[] = {{&m_on, "cookiesButtonEnable", ON_STRING}, {&m_off, "cookiesButtonDisable", OFF_STRING}, {&m_ok, "nextButton", OK_STRING}};
    for (const auto& b : buttons) {
        b.button->setTextAlignment(SVGSurface::TEXT_ALIGN(BUTTON_ALIGNMENT));
        b.button->setFocus(false);
        create(*b.button, UString(b.name), b.textId);
    }
    // The notice doesn't exist yet at this point; the isCreated() checks in the focus methods
    // allow that.
    setFocusTo(FOCUS_ON);
    drawInfoFields();
}

void PrivacySettingsDialog::drawInfoFields() {
    m_information.setElipses(false);
    m_information.setWrapText(true);
    m_information.setFocus(false);
    create(m_information, UString("informationText"), NOTICE_STRING, NOTICE_LINES);
    // Takes the focus state from m_focus, so the notice made after the first focus choice doesn't
    // take the focus away from "On".
    if (m_information.isCreated()) m_information.setFocus(m_focus == FOCUS_TEXT);
}

// Leaves m_focus at FOCUS_NONE and the help bar as it was; setFocusTo() sets both afterwards. The
// notice also has an active state, which has to be dropped with its focus.
void PrivacySettingsDialog::unFocusAllItems() {
    for (SVGWindow* w : {static_cast<SVGWindow*>(&m_information), static_cast<SVGWindow*>(&m_on), static_cast<SVGWindow*>(&m_off),
                         static_cast<SVGWindow*>(&m_ok)}) {
        if (w->isCreated()) w->setFocus(false);
    }
    if (m_information.isCreated()) m_information.setActive(false);
    m_focus = FOCUS_NONE;
}

void PrivacySettingsDialog::setFocusTo(Focus focus) {
    unFocusAllItems();
    m_focus = focus;
    switch (focus) {
    case FOCUS_TEXT:
        if (m_information.isCreated()) {
            m_information.setActive(true);
            m_information.setFocus(true);
        }
        break;
    case FOCUS_ON:
        if (m_on.isCreated()) m_on.setFocus(true);
        break;
    case FOCUS_OFF:
        if (m_off.isCreated()) m_off.setFocus(true);
        break;
    case FOCUS_OK:
        if (m_ok.isCreated()) m_ok.setFocus(true);
        break;
    default:
        break;
    }
    updateHelp();
}

// The Focus values 0 to 3 serve as column indexes, so the enum and the table must keep the same
// order. For example, left from "Off" (2) reads table[0][2], which is "On". Up and down share a
// row, so from "Off" either one goes to "OK", and from there either one goes to "On", not back to
// "Off".
PrivacySettingsDialog::Focus PrivacySettingsDialog::focusAfter(Focus from, int key) {
    // Rows: left, right, up/down; columns: the notice, "On", "Off", "OK".
    static const Focus table[3][4] = {{FOCUS_ON, FOCUS_TEXT, FOCUS_ON, FOCUS_TEXT},
                                      {FOCUS_ON, FOCUS_OFF, FOCUS_TEXT, FOCUS_TEXT},
                                      {FOCUS_TEXT, FOCUS_OK, FOCUS_OK, FOCUS_ON}};
    // FOCUS_NONE is -1 and would index before the table.
    if (from < FOCUS_TEXT || from > FOCUS_OK) return from;
    int row = key == ZAZ_KEY_LEFT ? 0 : key == ZAZ_KEY_RIGHT ? 1 : (key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN) ? 2 : -1;
    return row < 0 ? from : table[row][from];
}

void PrivacySettingsDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr || !bar->isCreated()) return;
    // The panes are cleared first because "OK" sets just pane 0; pane 1 of the previous focus
    // would otherwise stay.
    bar->clearExtendedHelp();
    bar->clear();
    switch (m_focus) {
    case FOCUS_ON:
    case FOCUS_OFF:
        bar->setPane(0, kPrivacyNavigationImage, kPrivacyNavigationString, 1);
        bar->setPane(1, kPrivacyOkImage, kPrivacyEnableDisableString, 1);
        break;
    case FOCUS_OK:
        bar->setPane(0, kPrivacyOkImage, kPrivacyContinueString, 1);
        break;
    case FOCUS_TEXT:
        bar->setPane(0, kPrivacyUpDownImage, kPrivacyReadTextString, 1);
        bar->setPane(1, kPrivacyNavigationImage, kPrivacyNavigationString, 1);
        break;
    default:
        break;
    }
    bar->update();
}

void PrivacySettingsDialog::showCookieMessage(int stringId) {
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::TIMED_MESSAGE, nullptr);
    prompt.doModal();
}

bool PrivacySettingsDialog::confirmContinueWithoutCookies() {
    AutoMessagePrompt prompt(m_framework, m_context, CONTINUE_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
    // Any result but the second button counts as consent to go on, including a prompt that ends
    // without a button.
    return prompt.doModal() != AutoMessagePrompt::SECOND_BUTTON;
}

// The preference is written before the message is shown, since the modal prompt holds this method
// until it closes. The focus moves to "OK" after that.
void PrivacySettingsDialog::chooseCookies(bool on) {
    getPreferences().setCookiePreference(on);
    getPreferences().writeToNVRAM();
    showCookieMessage(on ? ENABLED_STRING : DISABLED_STRING);
    setFocusTo(FOCUS_OK);
}

void PrivacySettingsDialog::onSelect() {
    switch (m_focus) {
    case FOCUS_ON:
        chooseCookies(true);
        break;
    case FOCUS_OFF:
        chooseCookies(false);
        break;
    case FOCUS_OK:
        // The question is put only when the stored preference is off, as || stops at a true left
        // side. Both ways out give the same result, 0, so the caller has to read the preference to
        // learn the choice.
        if (getPreferences().cookiePreference() || confirmContinueWithoutCookies()) {
            endDialog(0);
        } else {
            setFocusTo(FOCUS_OK);
        }
        break;
    default:
        break;
    }
}

bool PrivacySettingsDialog::onExitKey() {
    // A choice made earlier with "On" or "Off" stays stored; leaving this way doesn't undo it.
    endDialog(RESULT_MENU);
    return true;
}

bool PrivacySettingsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        int key = static_cast<const UIKeyPressMessage&>(message).key();
        switch (key) {
        case ZAZ_KEY_LEFT:
        case ZAZ_KEY_RIGHT:
        case ZAZ_KEY_UP:
        case ZAZ_KEY_DOWN:
            // While the notice has the focus, up and down go to the text box to scroll, so just
            // left and right lead out of it. This check comes before focusAfter() is asked.
            if (m_focus == FOCUS_TEXT && (key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN)) {
                if (m_information.isCreated()) m_information.onKeyPress(static_cast<const UIKeyPressMessage&>(message));
                updateHelp();
            } else {
                setFocusTo(focusAfter(m_focus, key));
            }
            return true;
        case ZAZ_KEY_SELECT:
            onSelect();
            return true;
        case ZAZ_KEY_POWER:
            // The key is consumed even when it is ignored, so the full-screen dialog doesn't get
            // to act on it.
            if (!m_ignorePower) endDialog(0);
            return true;
        case AppKeys::EPG:
        case AppKeys::TIMERS:
        case AppKeys::PLAYLIST:
        case AppKeys::EXIT:
            return onIgnoreKey();
        case AppKeys::MENU:
        case kPrivacyBackKey:
            return onExitKey();
        default:
            break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

void PrivacySettingsDialog::destroy() {
    // The child widgets go before the window that holds them. The check skips any that were not
    // created, so this also works after an incomplete init().
    for (SVGWindow* w : {static_cast<SVGWindow*>(&m_label), static_cast<SVGWindow*>(&m_on), static_cast<SVGWindow*>(&m_off),
                         static_cast<SVGWindow*>(&m_ok), static_cast<SVGWindow*>(&m_information)}) {
        if (w->isCreated()) w->destroy();
    }
    SVGFullScreenDialog::destroy();
}
