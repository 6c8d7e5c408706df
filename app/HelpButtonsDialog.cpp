/*
 * Builds a fixed legend from one table and closes it on a few keys. The constructor allocates the
 * icon and text objects, but init creates them in the layout: first the title, then the help bar,
 * then one icon and text pair for each table row shown. Rows can be left out, so teardown asks
 * each widget whether it was created. Key presses reach handleMessage first, and what it does not
 * use goes on to the base dialog.
 */
#include "app/HelpButtonsDialog.h"

#include "app/SVGHelpBar.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// The module's tracer; the legend writes no trace lines through it.
QuoltTracer s_helpButtonsTracer("app_stb/HelpButtonsDialog", true);

const int kHelpButtonsExit = 528;
const int kHelpButtonsMenu = 557;
const int kHelpButtonsInfo = 556;

// One legend row: the layout element names of an icon and its text, the image and string ids shown
// in them, and the line count given to the text box.
struct HelpButtonsEntry {
    const char* icon;
    int image;
    const char* text;
    int string;
    int lines;
    // Sentences that wrap over their lines, never cut with "...".
    bool wrapping;
    bool tagKey;
};

// A row's position is also its index for icon(i) and text(i), so moving a row changes what those
// return. ICON_COUNT must match the number of rows: with fewer rows the rest would be zero-filled
// and createButtonTable would build strings from null names.
const HelpButtonsEntry kHelpButtonsTable[HelpButtonsDialog::ICON_COUNT] = {
    {"iconSelect", 209, "textSelect", 577, 2, true, false},
    {"iconLock", 101, "textLock", 974, 2, true, false},
    {"iconFav", 36, "textFav", 591, 2, true, false},
    {"iconDelete", 204, "textDelete", 602, 2, true, false},
    {"iconEdit", 95, "textEdit", 623, 2, true, false},
    {"iconPageUp", 199, "textPageUp", 240, 4, false, false},
    {"iconPageDown", 252, "textPageDown", 193, 4, false, false},
    {"iconYellow", 121, "textYellow", 820, 1, false, true},
    {"iconGreen", 66, "textGreen", 40, 1, false, true},
    {"iconFunction", 57, "textFunction", 886, 1, false, false},
    {"iconOK", 24, "textOK", 1152, 1, false, false},
};

}  // namespace

HelpButtonsDialog::HelpButtonsDialog(UIFramework& framework, SVGContext& context, bool showTagKeys)
    : SVGWidgetDialog(framework, context, LAYOUT), m_showTagKeys(showTagKeys) {
    // Objects are made even for rows that will not be shown, so icon(i) and text(i) can be
    // dereferenced for every index from 0 to 10 before and after init.
    for (auto& icon : m_icons) icon.reset(new SVGImage(framework, context));
    for (auto& text : m_texts) text.reset(new SVGTextBox(framework, context));
}

HelpButtonsDialog::~HelpButtonsDialog() {
    if (isCreated()) destroy();
    // After destroy() the pointer is null and this does nothing. It matters only when the dialog
    // is not created but a help bar object still exists.
    delete m_helpBar;
}

bool HelpButtonsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        int key = message.id();
        if (key == kHelpButtonsExit || key == kHelpButtonsMenu || key == kHelpButtonsInfo) return onInfoPress();
    }
    return SVGDialog::handleMessage(message);
}

bool HelpButtonsDialog::onInfoPress() {
    endDialog(0);
    return true;
}

void HelpButtonsDialog::destroy() {
    // Rows skipped for lack of the tagging keys were never created, hence the check on each
    // widget. The objects themselves stay allocated until the dialog is deleted.
    for (auto& icon : m_icons)
        if (icon->isCreated()) icon->destroy();
    for (auto& text : m_texts)
        if (text->isCreated()) text->destroy();
    SVGDialog::destroy();
    if (m_helpBar != nullptr) {
        if (m_helpBar->isCreated()) m_helpBar->destroy();
        delete m_helpBar;
        m_helpBar = nullptr;
    }
}

void HelpButtonsDialog::init() {
    SVGDialog::init();
    m_texts[0]->setFocus(false);
    SVGWidgetDialog::create(*m_texts[0], UString("dialogTitle"), TITLE_STRING, 1);
    createHelpBar();
    createButtonTable();
}

void HelpButtonsDialog::createHelpBar() {
    const RectangleDescription* place = getDescription(UString("helpBar"));
    if (place != nullptr) {
        // A bar that already exists on screen is only moved to the layout's rectangle, so calling
        // this again does not make a second one.
        if (m_helpBar != nullptr && m_helpBar->isCreated()) {
            m_helpBar->setWindowRect(place->rect);
        } else {
            if (m_helpBar == nullptr) m_helpBar = new SVGHelpBar(m_framework, m_context, -1);
            m_helpBar->create(*place, this);
        }
    }
    // Still null when the layout has no "helpBar" element and no bar was made before; the legend
    // then goes without one.
    if (m_helpBar == nullptr) return;
    m_helpBar->setRightImagePane(INFO_IMAGE);
    m_helpBar->setRightTextPane(RETURN_STRING);
    m_helpBar->update();
}

void HelpButtonsDialog::createButtonTable() {
    for (int i = 0; i < ICON_COUNT; ++i) {
        const HelpButtonsEntry& entry = kHelpButtonsTable[i];
        // The tagging keys act only on the editor's Delete and Lock buttons.
        if (entry.tagKey && !m_showTagKeys) continue;
        // Skipped rows do not shift the later ones. Without the tagging keys rows 7 and 8 are
        // passed over, and row 9 still uses m_icons[9] and m_texts[10], since m_texts[0] is the
        // title.
        SVGWidgetDialog::create(*m_icons[i], UString(entry.icon), entry.image);
        SVGTextBox& box = text(i);
        box.setFocus(false);
        if (entry.wrapping) box.setElipses(false);
        SVGWidgetDialog::create(box, UString(entry.text), entry.string, entry.lines);
    }
}
