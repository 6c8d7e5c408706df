/*
 * Shows build and country information above two yes/no switches and passes each switch's value to
 * the user preferences as soon as a left or right key has been handled. init loads the current
 * preferences into the selection boxes and attaches them to m_switches, the group that holds the
 * focus. Up and down go to that group, left and right to the focused box, after which applySwitch
 * reads the box back. Closing the dialog therefore neither saves nor reverts anything.
 */
#include "app/HiddenConfigurationDialog.h"

#include "app/BuildInformationDialog.h"
#include "app/LanguageHelper.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/HiddenConfigurationDialog", false);

const int kHiddenMenuKey = 557, kHiddenBackKey = 620;
// "No" (1060) and "Yes" (641), ids 0 and 1.
const int kNoYes[] = {0, 1060, 1, 641, 0, 0};
const int kTmdbSupportString = 921;
}  // namespace

const char* const HiddenConfigurationDialog::TITLE = "Hidden configuration";

HiddenConfigurationDialog::HiddenConfigurationDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_preferences(preferences),
      m_title(framework, context),
      m_information(framework, context),
      m_favouritesLabel(framework, context),
      m_filmLabel(framework, context),
      m_favourites(framework, context),
      m_film(framework, context),
      m_switches(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {}

// The destructor body runs before the members are destroyed, so the group has let go of both boxes
// while they still exist, even if destroy was not called.
HiddenConfigurationDialog::~HiddenConfigurationDialog() { m_switches.detachAllChildTargets(); }

void HiddenConfigurationDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), UString(TITLE), 1);
    std::string text;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) {
        UString build = BuildInformationDialog::informationText(*control);
        // With an empty build text the string starts with the line break added below, so the
        // country stays on the second line. Without a control interface the whole text stays
        // empty.
        if (!build.isEmpty()) text += build.charArray();
        UString country = LanguageHelper(m_framework, m_preferences).countryCodeToVerboseString(control->getCountry());
        // A country code that yields no name is shown as "?".
        text += std::string("\r\nCountry: ") + (country.isEmpty() ? "?" : country.charArray());
    }
    m_shown = text;
    m_information.setFocus(false);
    create(m_information, UString("informationText"), UString(text.c_str()), LINES);
    m_favouritesLabel.setFocus(false);
    create(m_favouritesLabel, UString("favouritesText"), UString("Five favourites lists"), 1);
    m_filmLabel.setFocus(false);
    create(m_filmLabel, UString("filmDatabaseText"), kTmdbSupportString, 1);
    // The last argument is an item id from kNoYes: an enabled preference gives 1, which selects
    // "Yes" (641), and a disabled one gives 0, "No" (1060). applySwitch relies on the same ids
    // when it tests for non-zero.
    create(m_favourites, UString("favouritesButton"), kNoYes, m_preferences.additionalFavourites() ? 1 : 0);
    create(m_film, UString("filmDatabaseButton"), kNoYes, m_preferences.tmdbEnabled() ? 1 : 0);
    for (SVGSelectionBox* box : {&m_favourites, &m_film}) {
        // A box that could not be created stays out of the group, so the focus keys do not deal
        // with it.
        if (box->isCreated()) m_switches.attachChildTarget(*box);
    }
    m_switches.setFocus(true);
    m_switches.setSelectedChildTarget(0);
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened\n"));
}

// Index 0 is the favourites switch and any other value the film database. It must run after the
// box has handled the key, because it stores what the box shows now: a change from "No" to "Yes"
// makes the id 1 and sets the preference to true. The preference is set even if the key left the
// selection as it was.
void HiddenConfigurationDialog::applySwitch(int index) {
    SVGSelectionBox& box = index == 0 ? m_favourites : m_film;
    if (!box.isCreated()) return;
    const bool on = box.getSelectedItemId() != 0;
    if (index == 0) m_preferences.setAdditionalFavourites(on);
    else m_preferences.setTmdbEnabled(on);
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s switch %s\n", index == 0 ? "favourites lists" : "film database", on ? "on" : "off"));
}

void HiddenConfigurationDialog::destroy() {
    // The group drops its pointers before the boxes are destroyed, so it never refers to a
    // destroyed widget.
    m_switches.detachAllChildTargets();
    for (SVGSelectionBox* box : {&m_favourites, &m_film}) {
        if (box->isCreated()) box->destroy();
    }
    for (SVGTextBox* box : {&m_favouritesLabel, &m_filmLabel}) {
        if (box->isCreated()) box->destroy();
    }
    if (m_information.isCreated()) m_information.destroy();
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

bool HiddenConfigurationDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    int key = static_cast<const UIKeyPressMessage&>(message).key();
    // Closing the dialog uses up this key press, so a new one is put at the front of the
    // framework's queue first. Without it the power key would only close this screen.
    if (key == ZAZ_KEY_POWER) m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
    if (key == ZAZ_KEY_POWER || key == ZAZ_KEY_EXIT || key == kHiddenMenuKey || key == kHiddenBackKey) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("left\n"));
        // The result is -1 for each of these keys, so the opener cannot tell from it which one was
        // pressed.
        endDialog(-1);
        return true;
    }
    if (key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN) {
        m_switches.onKeyPress(static_cast<const UIKeyPressMessage&>(message));
        trace_output(&s_tracer, 3, 1, 0, trace_string("focus on switch %d\n", focusedSwitch()));
        return true;
    }
    if (key == ZAZ_KEY_LEFT || key == ZAZ_KEY_RIGHT) {
        UIMessageTarget* focused = m_switches.getFocusTarget();
        // With no focused switch there is nothing to change, but the key is still consumed and
        // does not reach the base dialog.
        if (focused == nullptr) return true;
        focused->handleKeyPressMessage(static_cast<const UIKeyPressMessage&>(message));
        // Only the two switches are ever attached to the group, so a focused target other than the
        // favourites box is the film box.
        applySwitch(focused == &m_favourites ? 0 : 1);
        return true;
    }
    return SVGWidgetDialog::handleMessage(message);
}
