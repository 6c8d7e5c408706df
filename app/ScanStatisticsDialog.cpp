/*
 * Shows the counters of a channel search as rows of a label and a button, and ends with result 1
 * on the select key. init() drives the order: the base dialog first, then drawScreen() makes the
 * widgets, initialiseFields() writes the numbers and updateHelp() fills the help bar. The derived
 * dialog overrides the two middle steps and destroy() to add its own row, then calls the base form
 * for the other three. The counters are read through the caller's record only while the fields are
 * being filled.
 */
#include "app/ScanStatisticsDialog.h"

#include "app/AppKeys.h"
#include "app/SVGHelpBar.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {
// The modules' tracers; the dialogs write no lines through them.
QuoltTracer s_tracer("app_stb/ScanStatisticsDialog", false);
QuoltTracer s_terrestrialTracer("dvr_app", false);
}  // namespace

ScanStatisticsDialog::ScanStatisticsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                           const ChannelScanStatistics& statistics, int layout)
    : SVGFullScreenDialog(framework, context, layout, preferences),
      m_statistics(statistics),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_values{SVGButton(framework, context), SVGButton(framework, context), SVGButton(framework, context)} {}

ScanStatisticsDialog::~ScanStatisticsDialog() {}

// drawScreen() must come before initialiseFields(), because showCount() skips a button that has
// not been created. Both calls are virtual, so the derived dialog's extra row is made and filled
// from here too.
void ScanStatisticsDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    drawScreen();
    initialiseFields();
    updateHelp();
}

// Focus, scroll keys, wrapping and colours are set before create(). A rectangle missing from the
// layout leaves the label uncreated, which destroy() allows for.
void ScanStatisticsDialog::makeLabel(SVGTextBox& label, const char* name, int id, int textId) {
    const RectangleDescription* r = place(UString(name));
    if (r == nullptr) return;
    label.setFocus(false);
    label.setScrollUpKey(NO_KEY);
    label.setScrollDownKey(NO_KEY);
    prepareTextBox(label, *r, 1);
    label.create(id, textId, r->rect, 1, this);
}

// The button starts with the empty string and gets its number later from showCount(). Without
// focus it serves purely as a display field.
void ScanStatisticsDialog::makeValue(SVGButton& button, const char* name, int id) {
    const RectangleDescription* r = place(UString(name));
    if (r == nullptr) return;
    button.setFocus(false);
    button.create(id, EMPTY_STRING, r->rect, this);
}

void ScanStatisticsDialog::showCount(SVGButton& button, int count) {
    if (button.isCreated()) button.setText(UString(std::to_string(count).c_str()));
}

void ScanStatisticsDialog::drawScreen() {
    // The row order must match the indexes in initialiseFields(): total, television, radio. Window
    // ids are i + 1, so these rows use 1 to 3 and id 0 stays free for the derived dialog's row.
    static const struct {
        const char* label;
        const char* value;
        int textId;
    } rows[] = {{"totalServicesLabel", "totalServices", TOTAL_SERVICES_STRING},
                {"tvServicesLabel", "tvServices", TV_SERVICES_STRING},
                {"radioServicesLabel", "radioServices", RADIO_SERVICES_STRING}};
    for (int i = 0; i < 3; ++i) {
        makeLabel(m_labels[i], rows[i].label, i + 1, rows[i].textId);
        makeValue(m_values[i], rows[i].value, i + 1);
    }
}

void ScanStatisticsDialog::initialiseFields() {
    showCount(m_values[0], m_statistics.services);
    showCount(m_values[1], m_statistics.tvServices);
    showCount(m_values[2], m_statistics.radioServices);
}

void ScanStatisticsDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr || !bar->isCreated()) return;
    bar->setPane(0, OK_IMAGE, FINISH_STRING, 1);
    bar->update();
}

bool ScanStatisticsDialog::onSelectPress() {
    endDialog(1);
    return true;
}

// Select and the three ignored keys return true here and so never reach the base dialog. Other
// keys, and messages that are not key presses, are passed on.
bool ScanStatisticsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        case ZAZ_KEY_SELECT:
            return onSelectPress();
        case AppKeys::EPG:
        case AppKeys::TIMERS:
        case AppKeys::PLAYLIST:
            return onIgnoreKey();
        default:
            break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// The child widgets go before the dialog's own window. The isCreated() tests cover rows whose
// rectangle was missing and a repeated call.
void ScanStatisticsDialog::destroy() {
    for (int i = 0; i < 3; ++i) {
        if (m_labels[i].isCreated()) m_labels[i].destroy();
        if (m_values[i].isCreated()) m_values[i].destroy();
    }
    SVGFullScreenDialog::destroy();
}

TerrestrialCableScanStatisticsDialog::TerrestrialCableScanStatisticsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                                           const ChannelScanStatistics& statistics)
    : ScanStatisticsDialog(framework, context, preferences, statistics, LAYOUT), m_channelsLabel(framework, context), m_channelsValue(framework, context) {}

TerrestrialCableScanStatisticsDialog::~TerrestrialCableScanStatisticsDialog() {}

// The channel row takes id 0, ahead of the base rows with ids 1 to 3.
void TerrestrialCableScanStatisticsDialog::drawScreen() {
    makeLabel(m_channelsLabel, "channelsScannedLabel", 0, CHANNELS_SCANNED_STRING);
    makeValue(m_channelsValue, "channelsScanned", 0);
    ScanStatisticsDialog::drawScreen();
}

void TerrestrialCableScanStatisticsDialog::initialiseFields() {
    showCount(m_channelsValue, m_statistics.channelsScanned);
    ScanStatisticsDialog::initialiseFields();
}

// Removes its own row first, since the base call ends by destroying the dialog window that is the
// parent of these widgets.
void TerrestrialCableScanStatisticsDialog::destroy() {
    if (m_channelsLabel.isCreated()) m_channelsLabel.destroy();
    if (m_channelsValue.isCreated()) m_channelsValue.destroy();
    ScanStatisticsDialog::destroy();
}
