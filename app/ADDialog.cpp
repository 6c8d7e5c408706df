#include "app/ADDialog.h"

#include "app/AppKeys.h"
#include "app/ConfigurationDialog.h"
#include "app/LanguageHelper.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {

// The sources offered, for the console.
QuoltTracer s_tracer("app/addialog", true);

const int kOnOffItems[] = {0, 613, 1, 937, 0, 0};
// Per row: the label's rectangle, widget id and string, the control's rectangle, and the
// configuration mode that describes the row in the menu's help bar.
struct ADRow {
    const char* text;
    int id;
    int textId;
    const char* control;
    int helpMode;
};
const ADRow kADRows[ADDialog::ROWS] = {
    {"audioDescriptionText", 0, 757, "audioDescriptionSelection", ConfigurationDialog::MODE_AD_ON_OFF},
    {"availableLanguagesText", 1, 931, "availableLanguagesSelection", ConfigurationDialog::MODE_AD_LANGUAGE},
    {"preferredLanguagesText", 1, 384, "preferredLanguagesSelection", ConfigurationDialog::MODE_AD_PREFERRED_LANGUAGE},
    {"relativeVolumeText", 1, 606, "relativeVolumeSlideBar", ConfigurationDialog::MODE_AD_VOLUME},
};
// The one item of the sources row when the service offers none (a fixed text).
const char kNoSource[] = "None";

UString decimal(int value) { return UString(std::to_string(value).c_str()); }

}  // namespace

ADDialog::ADDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned)
    : ConfigurationSubDialog(framework, context, LAYOUT, preferences, host, owned, ROWS),
      m_relativeVolume(preferences.getADVolume()),
      m_volumeText(framework, context),
      m_onOff(framework, context),
      m_sources(framework, context),
      m_preferredLanguages(framework, context),
      m_volumeBar(framework, context) {}

ADDialog::~ADDialog() { detachRows(); }

void ADDialog::init() {
    SVGWidgetDialog::init();
    openRows(TITLE_STRING);
    for (int row = 0; row < ROWS; ++row) {
        const ADRow& r = kADRows[row];
        createRowLabel(row, r.id, r.text, r.textId);
        UIWindow* control = nullptr;
        const RectangleDescription* place = getDescription(r.control);
        switch (Row(row)) {
        case ON_OFF_ROW:
            create(m_onOff, r.control, kOnOffItems, 0);
            control = &m_onOff;
            break;
        case SOURCE_ROW:
        case PREFERRED_LANGUAGE_ROW: {
            // Items come with initialiseFields.
            SVGSelectionBox& box = row == SOURCE_ROW ? m_sources : m_preferredLanguages;
            if (place != nullptr) box.create(r.id, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(""), place->rect, this);
            control = &box;
            break;
        }
        case RELATIVE_VOLUME_ROW:
            create(m_volumeBar, r.control, VOLUME_MINIMUM, VOLUME_MAXIMUM, m_relativeVolume);
            m_volumeBar.setSliderStep(UserPreferences::AD_VOLUME_STEP);
            m_volumeText.setFocus(false);
            create(m_volumeText, "relativeVolumeValueText", decimal(m_relativeVolume), 1);
            control = &m_volumeBar;
            break;
        }
        attachRow(row, *control, r.helpMode);
    }
    for (SVGSelectionBox* box : {&m_onOff, &m_sources, &m_preferredLanguages}) box->setCyclicNavigation(true);
    focusFirstRow();
    // Holding "left" or "right" keeps changing the value while the dialog is open.
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->setKeyRepeatOn(ZAZ_KEY_LEFT);
        control->setKeyRepeatOn(ZAZ_KEY_RIGHT);
        m_repeatOn = true;
    }
    initialiseFields();
}

void ADDialog::destroy() {
    // Other dialogs do not expect "left" and "right" to repeat.
    if (m_repeatOn) {
        if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
            control->setKeyRepeatOff(ZAZ_KEY_LEFT);
            control->setKeyRepeatOff(ZAZ_KEY_RIGHT);
        }
        m_repeatOn = false;
    }
    detachRows();
    if (m_volumeBar.isCreated()) m_volumeBar.destroy();
    for (SVGSelectionBox* box : {&m_preferredLanguages, &m_sources, &m_onOff}) {
        if (box->isCreated()) box->destroy();
    }
    if (m_volumeText.isCreated()) m_volumeText.destroy();
    closeRows();
    SVGWidgetDialog::destroy();
}

void ADDialog::initialiseFields() {
    LanguageHelper helper(m_framework, *m_preferences);
    bool available = false;
    if (!queryADAvailability(available)) available = false;
    m_sources.clear();
    int selected = 0;
    if (available) {
        ArrayOfAudioSource sources;
        getAvailableADSources(sources);
        for (unsigned i = 0; i < sources.size(); ++i) {
            // The code itself (kept in lower case), not a language name.
            m_sources.appendItem(int(i), UString(sources[i].language().charArray()));
            if (sources[i].selected) selected = int(i);
        }
    }
    if (m_sources.numberOfItems() == 0) m_sources.appendItem(0, UString(kNoSource));
    m_sources.setSelectedItem(selected);
    std::string offered;
    for (int i = 0; i < m_sources.numberOfItems(); ++i) {
        UString text;
        if (m_sources.getItemText(i, text)) offered += std::string(offered.empty() ? "" : " ") + text.charArray();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("sources %s, %s selected\n", offered.c_str(), m_sources.getSelectedItemText().charArray()));

    m_onOff.setSelectedItemWithId(m_preferences->audioDescriptionOn() ? 1 : 0);
    showRelativeVolume();

    m_preferredLanguages.clear();
    ArrayOfLanguageCodeItem languages = helper.getPermittedLanguagesForCountry(m_preferences->getCountry());
    LanguageCode preferred = m_preferences->getAudioDescriptionLanguagePreference();
    for (size_t i = 0; i < languages.size(); ++i) m_preferredLanguages.appendItem(int(i), helper.languageCodeToVerboseString(languages[i]));
    // Either code of a language matches it ("wel" and "cym"); one the country lacks shows the first.
    int chosen = LanguageHelper::indexOf(languages, preferred);
    m_preferredLanguages.setSelectedItem(chosen < 0 ? 0 : chosen);
}

void ADDialog::showRelativeVolume() {
    if (m_volumeBar.isCreated()) m_volumeBar.setSliderValue(m_relativeVolume);
    if (m_volumeText.isCreated()) m_volumeText.setText(decimal(m_relativeVolume));
}

void ADDialog::cleanupAndEndDialog(int result) { endDialog(result); }

bool ADDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case AppKeys::MENU:
    case AppKeys::EXIT: return onMenuPress(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN:
    case ZAZ_KEY_PROGRAM_UP:
    case ZAZ_KEY_PROGRAM_DOWN: return onUpDownPress(key);
    case ZAZ_KEY_RIGHT:
    case ZAZ_KEY_LEFT: return onRightLeftPress(key);
    case AppKeys::PREVIOUS:
    case AppKeys::BACK: return onPreviousPress();
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

bool ADDialog::onMenuPress(const UIKeyPressMessage& key) {
    cleanupAndEndDialog(0);
    // "menu" closes the configuration menu too; "exit" closes only this dialog.
    if (key.key() == AppKeys::MENU) m_framework.pushFrontMessage(new UIKeyPressMessage(AppKeys::MENU));
    return true;
}

bool ADDialog::onPreviousPress() {
    cleanupAndEndDialog(1);
    return true;
}

bool ADDialog::onUpDownPress(const UIKeyPressMessage& key) {
    // The channel keys move between rows as "up" and "down" do.
    ZAZ_keypressId id = key.key() == ZAZ_KEY_PROGRAM_UP ? ZAZ_KEY_UP : key.key() == ZAZ_KEY_PROGRAM_DOWN ? ZAZ_KEY_DOWN : key.key();
    moveBetweenRows(UIKeyPressMessage(id));
    return true;
}

bool ADDialog::onRightLeftPress(const UIKeyPressMessage& key) {
    if (controlCount() == 0) return true;
    m_controlGroup.handleKeyPressMessage(key);
    switch (focusedRow()) {
    case ON_OFF_ROW: changeADState(); break;
    case RELATIVE_VOLUME_ROW: {
        // The preferences pass the new volume to the mixer; a step past either end changes
        // nothing and writes nothing.
        int before = m_preferences->getADVolume();
        if (key.key() == ZAZ_KEY_RIGHT) {
            m_preferences->increaseADVolume();
        } else {
            m_preferences->decreaseADVolume();
        }
        m_relativeVolume = m_preferences->getADVolume();
        showRelativeVolume();
        if (m_relativeVolume != before) m_preferences->writeToNVRAM();
        trace_output(&s_tracer, 3, 1, 0, trace_string("relative volume %d\n", m_relativeVolume));
        break;
    }
    case SOURCE_ROW: {
        ArrayOfAudioSource sources;
        getAvailableADSources(sources);
        int index = m_sources.getSelectedItemId();
        if (!sources.empty() && index >= 0 && unsigned(index) < sources.size()) {
            bool started = selectADSource(sources[unsigned(index)]);
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("source %s chosen, %s\n", sources[unsigned(index)].language().charArray(), started ? "started" : "not started"));
        }
        break;
    }
    case PREFERRED_LANGUAGE_ROW: {
        LanguageHelper helper(m_framework, *m_preferences);
        ArrayOfLanguageCodeItem languages = helper.getPermittedLanguagesForCountry(m_preferences->getCountry());
        int index = m_preferredLanguages.getSelectedItemId();
        if (index >= 0 && size_t(index) < languages.size()) {
            m_preferences->setAudioDescriptionLanguagePreference(languages[size_t(index)]);
            trace_output(&s_tracer, 3, 1, 0, trace_string("preferred language %s\n", languages[size_t(index)].charArray()));
        }
        break;
    }
    default: break;
    }
    return true;
}

bool ADDialog::queryADAvailability(bool& available) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->queryADAvailability(available);
}

void ADDialog::getAvailableADSources(ArrayOfAudioSource& sources) {
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->getAvailableADSources(sources);
}

bool ADDialog::selectADSource(const Audio::Source& source) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->selectADSource(source);
}

void ADDialog::changeADState() {
    bool on = m_onOff.getSelectedItemId() != 0;
    m_preferences->setAudioDescriptionOn(on);
    trace_output(&s_tracer, 3, 1, 0, trace_string("audio description %s\n", on ? "on" : "off"));
}
