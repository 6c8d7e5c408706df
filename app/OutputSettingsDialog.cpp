/*
 * Lets the viewer change the video and audio outputs row by row. init() builds the six rows from
 * one table and fills the controls from the preferences, except HDMI resolution, which comes from
 * the output itself. A key goes through handleMessage(): left and right first move the focused
 * control, then the update method of that row reads the control back and passes the value on. The
 * TV type and HDMI rows are tied together, since the type decides whether the resolution may be
 * changed. destroy() undoes init() in reverse.
 */
#include "app/OutputSettingsDialog.h"

#include "app/AppKeys.h"
#include "app/ConfigurationDialog.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/media/zaz_hdmi.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// What the TV type and HDMI rows did to the outputs, for the console.
QuoltTracer s_tracer("app/OutputSettingsDialog", true);

// Item tables: (item id, string id) pairs ending at string 0.
const int kTvTypeItems[] = {0, 260, 1, 599, 0, 0};
// The item ids double as the values given to the preferences, so renumbering them changes what is
// set. Id 0 is a real item; only string 0 ends a table.
const int kTvOutItems[] = {0, 1092, 1, 78, 0, 0};
const int kAc3Items[] = {0, 613, 1, 937, 0, 0};
const int kDigitalAudioItems[] = {0, 1034, 1, 712, 0, 0};
// The ids are the driver's own resolution values, so a selected id can be cast straight to
// ZAZ_HDMIOutputResolution.
const int kHdmiResolutionItems[] = {ZAZ_HDMI_576P, 842, ZAZ_HDMI_720P, 1039, ZAZ_HDMI_1080I, 689, ZAZ_HDMI_1080P, 1009, 0, 0};

// Per row: the label's rectangle and string, the control's rectangle, and the configuration mode
// that describes the row in the menu's help bar.
struct OutputRow {
    const char* text;
    int textId;
    const char* control;
    int helpMode;
};
// The order must match the Row enum, because init() indexes this table with the row number.
const OutputRow kOutputRows[OutputSettingsDialog::ROWS] = {
    {"tvTypeText", 985, "tvTypeButton", ConfigurationDialog::MODE_TV_TYPE},
    {"tvOutText", 1055, "tvOutButton", ConfigurationDialog::MODE_TV_OUT},
    {"ac3Text", 666, "ac3Button", ConfigurationDialog::MODE_AC3},
    {"spdifDelayText", 626, "spdifDelayEntry", ConfigurationDialog::MODE_SPDIF_DELAY},
    {"digitalAudioText", 303, "digitalAudioButton", ConfigurationDialog::MODE_DIGITAL_AUDIO},
    {"hdmiResolutionText", 913, "hdmiResolutionButton", ConfigurationDialog::MODE_HDMI_RESOLUTION},
};
// The same value as item 1 of the TV type table; the other item, 0, is treated as 4:3.
const unsigned kAspect16x9 = 1;

const char* resolutionName(unsigned resolution) {
    switch (resolution) {
    case ZAZ_HDMI_576P: return "576p";
    case ZAZ_HDMI_720P: return "720p";
    case ZAZ_HDMI_1080I: return "1080i";
    case ZAZ_HDMI_1080P: return "1080p";
    // Also reached by the 0 that traceOutputs() uses when there is no control interface.
    default: return "another mode";
    }
}
const int kSpdifDelayDigits = 3;

}  // namespace

// The chosen resolution starts as the stored preference, which may differ from what the output
// runs now.
OutputSettingsDialog::OutputSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned)
    : ConfigurationSubDialog(framework, context, LAYOUT, preferences, host, owned, ROWS),
      m_chosenResolution(preferences.getHDMIOutputResolution()),
      m_tvType(framework, context),
      m_tvOut(framework, context),
      m_ac3(framework, context),
      m_spdifDelay(framework, context),
      m_digitalAudio(framework, context),
      m_hdmiResolution(framework, context) {}

// The rows are detached here while the member controls still exist; a base class destructor runs
// only after the members are gone.
OutputSettingsDialog::~OutputSettingsDialog() { detachRows(); }

void OutputSettingsDialog::init() {
    SVGWidgetDialog::init();
    // Only this dialog's own writes reach the store while it is open; the menu below writes the
    // rest when it closes.
    openRows(TITLE_STRING);

    IVRAControlInterface* control = m_framework.uiControlInterface();
    const bool hasEntry = getDescription("spdifDelayEntry") != nullptr;
    // The delay row uses two ids when the layout has its entry: label 3 and control 4, then
    // digital audio 5 and HDMI 6. Without the entry, digital audio gets 4 and HDMI 5, so the
    // numbering has no gap.
    const int a = hasEntry ? 5 : 4;
    const int labelIds[ROWS] = {0, 1, 2, 3, a, a + 1};
    const int controlIds[ROWS] = {0, 1, 2, 4, a, a + 1};
    UIWindow* controls[ROWS] = {&m_tvType, &m_tvOut, &m_ac3, &m_spdifDelay, &m_digitalAudio, &m_hdmiResolution};
    // The HDMI row opens on the mode the output really runs, not on the stored one, and on 576p
    // without a control interface.
    const unsigned current = control != nullptr ? control->getCurrentHDMIOutputResolution() : unsigned(ZAZ_HDMI_576P);
    for (int row = 0; row < ROWS; ++row) {
        createRowLabel(row, labelIds[row], kOutputRows[row].text, kOutputRows[row].textId);
        m_row = controlIds[row];
        const char* name = kOutputRows[row].control;
        switch (Row(row)) {
        case TV_TYPE_ROW: create(m_tvType, name, kTvTypeItems, int(m_preferences->getTVAspectRatio())); break;
        case TV_OUT_ROW: create(m_tvOut, name, kTvOutItems, int(m_preferences->getScartVideoOutputMode())); break;
        case AC3_ROW: create(m_ac3, name, kAc3Items, m_preferences->ac3Mode() ? 1 : 0); break;
        case SPDIF_DELAY_ROW:
            // Up and down move between the rows in this dialog, so the number entry must not use
            // them.
            m_spdifDelay.setUpDownKeysEnabled(false);
            m_spdifDelay.setMaxNumericValue(maximumSPDIFDelay());
            m_spdifDelay.setMinNumericValue(0);
            create(m_spdifDelay, name, false, kSpdifDelayDigits, m_preferences->getSPDIFAudioDelay());
            break;
        // Any type other than 0 is shown as item 1.
        case DIGITAL_AUDIO_ROW: create(m_digitalAudio, name, kDigitalAudioItems, m_preferences->getSPDIFAudioType() != 0 ? 1 : 0); break;
        case HDMI_RESOLUTION_ROW: create(m_hdmiResolution, name, kHdmiResolutionItems, int(current)); break;
        }
        attachRow(row, *controls[row], kOutputRows[row].helpMode);
    }
    for (SVGSelectionBox* box : {&m_tvType, &m_tvOut, &m_ac3, &m_digitalAudio, &m_hdmiResolution}) box->setCyclicNavigation(true);
    // The same rule as in updateTVType(), applied to the stored TV type when the dialog opens.
    if (m_preferences->getTVAspectRatio() != kAspect16x9) m_hdmiResolution.disable();
    focusFirstRow();
}

void OutputSettingsDialog::destroy() {
    // The rows are detached before the controls they refer to are destroyed, and the controls go
    // in the reverse order of their creation.
    detachRows();
    for (SVGSelectionBox* box : {&m_hdmiResolution, &m_digitalAudio}) {
        if (box->isCreated()) box->destroy();
    }
    if (m_spdifDelay.isCreated()) m_spdifDelay.destroy();
    for (SVGSelectionBox* box : {&m_ac3, &m_tvOut, &m_tvType}) {
        if (box->isCreated()) box->destroy();
    }
    closeRows();
    SVGWidgetDialog::destroy();
}

void OutputSettingsDialog::setWidgetActiveState(bool active) {
    for (SVGSelectionBox* box : {&m_tvType, &m_tvOut, &m_ac3}) {
        if (box->isCreated()) box->setActive(active);
    }
}

int OutputSettingsDialog::maximumSPDIFDelay() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // Without a control interface both limits of the entry are 0.
    return control != nullptr ? control->getSPDIFMaximumAudioDelay() : 0;
}

bool OutputSettingsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    ZAZ_keypressId id = key.key();
    // Digits are taken before the shared keys and end here, whichever row has the focus.
    if (id >= ZAZ_KEY_ZERO && id <= ZAZ_KEY_ZERO + 9) return onDigitPress(key);
    if (handleSharedKey(id)) return true;
    switch (id) {
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT: return onRightLeftPress(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN: moveBetweenRows(key); return true;
    case ZAZ_KEY_SELECT: return onSelectPress();
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

bool OutputSettingsDialog::onDigitPress(const UIKeyPressMessage& key) {
    // On the other rows a digit is consumed without effect.
    if (focusedRow() == SPDIF_DELAY_ROW) m_spdifDelay.handleMessage(key);
    return true;
}

bool OutputSettingsDialog::onRightLeftPress(const UIKeyPressMessage& key) {
    if (controlCount() == 0) return true;
    // The focused control has to take the key first, because the update methods below read its new
    // selection.
    m_controlGroup.handleKeyPressMessage(key);
    switch (focusedRow()) {
    case TV_TYPE_ROW: updateTVType(); break;
    case TV_OUT_ROW: updateTVOut(); break;
    case AC3_ROW: updateAC3mode(); break;
    case SPDIF_DELAY_ROW: {
        // The shown number only; nothing is applied or stored before "select".
        int delay = m_spdifDelay.getNumericContents() + (key.key() == ZAZ_KEY_LEFT ? -1 : 1);
        m_spdifDelay.setNumericContents(delay);
        // Prints the number read back from the entry, not the one asked for.
        trace_output(&s_tracer, 3, 1, 0, trace_string("S/PDIF delay %d ms shown\n", m_spdifDelay.getNumericContents()));
        break;
    }
    case DIGITAL_AUDIO_ROW: updateDigitalAudio(); break;
    case HDMI_RESOLUTION_ROW:
        // A disabled box did not move: there is nothing to apply.
        if (!m_hdmiResolution.isDisabled()) updateHDMIResolution();
        traceOutputs();
        break;
    default: break;
    }
    return true;
}

bool OutputSettingsDialog::onSelectPress() {
    // The other rows have already applied their change on left or right, so "select" is just
    // consumed there.
    if (focusedRow() == SPDIF_DELAY_ROW) updateSPDIFDelay();
    return true;
}

void OutputSettingsDialog::updateTVType() {
    // A negative id turns into a very large unsigned number, so the one upper test below rejects
    // it too. An unchanged ratio returns early and spares a write to storage.
    unsigned ratio = unsigned(m_tvType.getSelectedItemId());
    if (ratio > kAspect16x9 || ratio == m_preferences->getTVAspectRatio()) return;
    // The preferences pass the ratio to the control interface and switch the video conversion.
    m_preferences->setTVAspectRatio(ratio);
    m_preferences->writeToNVRAM();
    if (m_preferences->getTVAspectRatio() == kAspect16x9) {
        // Only the row is opened again. A resolution forced down to 576p earlier stays until the
        // viewer picks another.
        m_hdmiResolution.enable();
    } else {
        // A 4:3 set takes 576p on HDMI.
        if (m_preferences->getHDMIOutputResolution() != ZAZ_HDMI_576P && m_hdmiResolution.isCreated()) {
            // The box is set first because updateHDMIResolution() takes the resolution from it. If
            // the output refuses 576p, the box goes back to the running mode and is then disabled
            // showing that.
            m_hdmiResolution.setSelectedItemWithId(ZAZ_HDMI_576P);
            updateHDMIResolution();
        }
        m_hdmiResolution.disable();
    }
    traceOutputs();
}

void OutputSettingsDialog::traceOutputs() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    unsigned resolution = control != nullptr ? control->getCurrentHDMIOutputResolution() : 0;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("TV type %s, HDMI output at %s, its row %s\n", m_preferences->getTVAspectRatio() == kAspect16x9 ? "16:9" : "4:3",
                              resolutionName(resolution), m_hdmiResolution.isDisabled() ? "disabled" : "enabled"));
}

void OutputSettingsDialog::updateTVOut() { m_preferences->setScartVideoOutputMode(0, unsigned(m_tvOut.getSelectedItemId())); }

void OutputSettingsDialog::updateAC3mode() { m_preferences->setAC3mode(m_ac3.getSelectedItemId() != 0); }

void OutputSettingsDialog::updateDigitalAudio() {
    unsigned type = unsigned(m_digitalAudio.getSelectedItemId());
    // One choice sets both outputs. init() reads only the S/PDIF type back, so the two must stay
    // in step for the row to be true of HDMI as well.
    m_preferences->setSPDIFAudioType(type);
    m_preferences->setHDMIAudioType(type);
    m_preferences->writeToNVRAM();
}

// The chosen resolution is kept and written only when the output took it, so that the next start
// does not ask the set for a mode it refused; after a refusal the box shows what the output runs.
void OutputSettingsDialog::updateHDMIResolution() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    int chosen = m_hdmiResolution.getSelectedItemId();
    // An id of 0 or below is never sent to the output.
    if (control == nullptr || chosen <= 0) return;
    // Any result other than 0 counts as a refusal.
    if (control->setHdmiOutputResolution(ZAZ_HDMIOutputResolution(chosen), false, true) != 0) {
        m_hdmiResolution.setSelectedItemWithId(int(control->getCurrentHDMIOutputResolution()));
        return;
    }
    m_chosenResolution = unsigned(chosen);
    m_preferences->setHDMIOutputResolution(unsigned(chosen));
    m_preferences->writeToNVRAM();
}

void OutputSettingsDialog::updateSPDIFDelay() {
    // The preference is set before the write, which would otherwise store the old delay.
    m_preferences->setSPDIFAudioDelay(m_spdifDelay.getNumericContents());
    m_preferences->writeToNVRAM();
    trace_output(&s_tracer, 3, 1, 0, trace_string("S/PDIF delay %d ms applied\n", m_preferences->getSPDIFAudioDelay()));
}
