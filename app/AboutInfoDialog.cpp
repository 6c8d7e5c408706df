#include "app/AboutInfoDialog.h"

#include "app/AppKeys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/aboutinfodialog", true);

const ZAZ_keypressId kAboutKeySelect = 526, kAboutKeyBack = 620;

// The notices, in the order shown; 144 is the separator line after each.
const int kAboutStrings[] = {1062, 144, 405, 144, 1094, 144, 341, 61, 349, 924, 58, 144, 904, 144,
                             876, 144, 499, 144, 73, 144, 1166, 144, 236, 239, 272, 144};

}  // namespace

AboutInfoDialog::AboutInfoDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoApp&, bool)
    : AboutInfoDialog(framework, context, preferences) {}

AboutInfoDialog::AboutInfoDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences), m_title(framework, context), m_text(framework, context) {}

AboutInfoDialog::~AboutInfoDialog() {}

UString AboutInfoDialog::licenceText(UIResourceManager& resources) {
    UString text;
    for (int id : kAboutStrings) {
        UString part;
        if (resources.lookupString(id, part)) text.append(part);
    }
    return text;
}

void AboutInfoDialog::init() {
    // The dialog base's opening only: this screen has no clock, help bar or preview.
    SVGDialog::init();
    if (const RectangleDescription* place = getDescription(UString("dialogTitle"))) {
        m_title.setWrapText(true);
        m_title.setTextAlignment(SVGSurface::MIDDLE_LEFT);
        m_title.overrideTextColours(place->strokeColour, place->fillColour);
        m_title.setFocus(false);
        m_title.create(0, TITLE_STRING, place->rect, 1, this);
    }
    if (const RectangleDescription* place = getDescription(UString("listBox"))) {
        UIResourceManager* resources = uiFramework().resourceManager();
        UString text = resources != nullptr ? licenceText(*resources) : UString("");
        m_text.setWrapText(true);
        m_text.setTextAlignment(SVGSurface::MIDDLE_LEFT);
        m_text.setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
        // The box is drawn unfocused, in the dark look of a text box: its focused look fills the
        // whole box with the focus colour, in which its scroll bar's thumb, of the same colour,
        // cannot be told from the box. The up and down keys reach it all the same.
        m_text.setFocus(false);
        m_text.create(0, text, place->rect, VISIBLE_LINES, this);
        trace_output(&s_tracer, 3, 1, 0, trace_string("about shows %u characters in %d lines\n", text.length(), m_text.getNumberOfLinesOfText()));
    }
}

void AboutInfoDialog::destroy() {
    if (m_text.isCreated()) m_text.destroy();
    if (m_title.isCreated()) m_title.destroy();
    SVGDialog::destroy();
}

bool AboutInfoDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case AppKeys::POWER:
    case kAboutKeySelect:
    case AppKeys::PREVIOUS:
    case kAboutKeyBack:
        endDialog(1);
        return true;
    case AppKeys::UP:
    case AppKeys::DOWN:
        return onUpDownKey(key);
    default:
        return relayKeypressAndExit(key);
    }
}

bool AboutInfoDialog::onUpDownKey(const UIKeyPressMessage& key) {
    if (m_text.isCreated()) m_text.handleKeyPressMessage(key);
    return true;
}

bool AboutInfoDialog::relayKeypressAndExit(const UIKeyPressMessage& key) {
    endDialog(2);
    uiFramework().pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}
