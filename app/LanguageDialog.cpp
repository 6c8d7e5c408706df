/*
 * Fills three choosers from one list of permitted languages and writes the picks back to the
 * preferences. init() reads the list into m_languages and uses each entry's index as the chooser's
 * item id, so storeChoices() can turn a selected id straight back into a code. The list must
 * therefore stay unchanged while the dialog is up. The select key and a chooser's item-selected
 * notice both lead to storeChoices(), which ends the dialog. destroy() takes apart what init()
 * built, widgets before the base dialog.
 */
#include "app/LanguageDialog.h"

#include "app/AppKeys.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// The languages shown, for the console.
QuoltTracer s_languageTracer("app/languagedialog", false);

// Indexed by row number, so the order must follow the Row enum; a missing entry would be a null
// pointer.
const char* const kLanguageRowLabels[LanguageDialog::ROWS] = {"Menu language", "Audio language", "Subtitle language"};
// Rows inside the 800 x 460 panel of layout 83 (relative to its "main_rectangle", under the
// title band) as the other settings dialogs place theirs: label left, one line of text centred on
// the chooser right of it, which is as high as its design; rows 48 apart.
const int kLanguageFirstRowTop = 76;
// Gives row tops 76, 124 and 172, with 8 units free between rows that are 40 high.
const int kLanguageRowPitch = 48;
const int kLanguageRowHeight = 40;
const int kLanguageLabelHeight = 32;
const int kLanguageLabelLeft = 24, kLanguageLabelRight = 320;
const int kLanguageChooserLeft = 340, kLanguageChooserRight = 776;

}  // namespace

LanguageDialog::LanguageDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_helper(framework, preferences),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_choosers{SVGSelectionBox(framework, context), SVGSelectionBox(framework, context), SVGSelectionBox(framework, context)},
      m_group(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {}

// m_group is declared last and so destroyed before the choosers; detaching here also covers a
// dialog deleted without destroy().
LanguageDialog::~LanguageDialog() { m_group.detachAllChildTargets(); }

void LanguageDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    m_languages = m_helper.getPermittedLanguages();
    UserPreferences& preferences = getPreferences();
    const LanguageCode stored[ROWS] = {preferences.getMenuLanguage(), preferences.getAudioLanguage(), preferences.getSubtitleLanguage()};
    for (int row = 0; row < ROWS; ++row) {
        int top = kLanguageFirstRowTop + row * kLanguageRowPitch;
        SVGTextBox& label = m_labels[row];
        label.setFocus(false);
        label.setWrapText(false);
        label.overrideTextColours(rgba_drawing_colour(0xF2, 0xF2, 0xF2, 0xFF), rgba_drawing_colour());
        // Centres the label in its row: (40 - 32) / 2 = 4, so row 1 with top 124 has its label
        // from 128 to 160.
        const int labelTop = top + (kLanguageRowHeight - kLanguageLabelHeight) / 2;
        label.create(row, UString(kLanguageRowLabels[row]), IVRARect(kLanguageLabelLeft, labelTop, kLanguageLabelRight, labelTop + kLanguageLabelHeight), 1,
                     this);
        SVGSelectionBox& chooser = m_choosers[row];
        int selected = LanguageHelper::indexOf(m_languages, stored[row]);
        // Select stores all three rows, so this fallback replaces the stored language even if the
        // viewer never touched the row.
        if (selected < 0) selected = 0;
        UString shown = m_languages.empty() ? UString("") : m_helper.languageCodeToVerboseString(m_languages[size_t(selected)]);
        chooser.create(row, SVGWidgetDialog::LEFT_ARROW_IMAGE, SVGWidgetDialog::RIGHT_ARROW_IMAGE, shown,
                       IVRARect(kLanguageChooserLeft, top, kLanguageChooserRight, top + kLanguageRowHeight), this);
        for (size_t i = 0; i < m_languages.size(); ++i) chooser.appendItem(int(i), m_helper.languageCodeToVerboseString(m_languages[i]));
        chooser.setSelectedItem(selected);
        // Only the choosers join the group; the labels stay out of the up/down order.
        m_group.attachChildTarget(chooser);
    }
    m_group.setSelectedChildTarget(MENU_ROW);
    attachChildTarget(m_group);
    trace_output(&s_languageTracer, 3, 1, 0,
                 trace_string("shows menu %s, audio %s, subtitles %s\n", m_choosers[MENU_ROW].getText().charArray(),
                              m_choosers[AUDIO_ROW].getText().charArray(), m_choosers[SUBTITLE_ROW].getText().charArray()));
}

void LanguageDialog::destroy() {
    m_group.detachAllChildTargets();
    detachAllChildTargets();
    for (int row = 0; row < ROWS; ++row) {
        if (m_choosers[row].isCreated()) m_choosers[row].destroy();
        if (m_labels[row].isCreated()) m_labels[row].destroy();
    }
    SVGFullScreenDialog::destroy();
}

bool LanguageDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIListItemSelectedNotifyMessage::MessageType) {
        storeChoices();
        return true;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

bool LanguageDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (key.key() == ZAZ_KEY_SELECT) storeChoices();
    return true;
}

void LanguageDialog::storeChoices() {
    if (!isRunning() && !isCreated()) return;
    // All three picks are checked before the first setter runs, so one bad index ends the dialog
    // with 0 and leaves every preference as it was.
    LanguageCode chosen[ROWS];
    for (int row = 0; row < ROWS; ++row) {
        int index = m_choosers[row].getSelectedItemId();
        if (index < 0 || size_t(index) >= m_languages.size()) {
            endDialog(0);
            return;
        }
        chosen[row] = m_languages[size_t(index)];
    }
    UserPreferences& preferences = getPreferences();
    preferences.setMenuLanguage(chosen[MENU_ROW]);
    preferences.setAudioLanguage(chosen[AUDIO_ROW]);
    preferences.setSubtitleLanguage(chosen[SUBTITLE_ROW]);
    // Written once, after the three setters, so the stored set is complete.
    preferences.writeToNVRAM();
    setDialogResult(1);
    endDialog(1);
}
