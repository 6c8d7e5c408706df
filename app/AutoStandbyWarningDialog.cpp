/*
 * Fixes the message text in the constructor from the two times and a string resource, then lays it
 * out when the dialog is created. The countdown is not updated afterwards: a new remaining time
 * needs a new dialog.
 */
#include "app/AutoStandbyWarningDialog.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include <cstdio>

AutoStandbyWarningDialog::AutoStandbyWarningDialog(UIFramework& framework, SVGContext& context, int hours, int seconds)
    : SVGDialog(framework, context, LAYOUT), m_title(framework, context), m_body(framework, context) {
    char text[200];
    // Rounds up to whole minutes: 61 seconds give 120 / 60 = 2, 60 give 119 / 60 = 1, and 0 gives
    // 0, which takes the plural format.
    int minutes = (seconds + 59) / 60;
    UString format;
    UIResourceManager* resources = framework.resourceManager();
    if (resources != nullptr && resources->lookupString(minutes == 1 ? ONE_MINUTE_STRING : MINUTES_STRING, format)) {
        snprintf(text, sizeof text, format.charArray(), hours, minutes);
    } else {
        text[0] = '\0';
    }
    m_text = UString(text);
}

bool AutoStandbyWarningDialog::create() {
    // Read before the base call changes it, so that a repeated create() does not create the two
    // boxes again.
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    const RectangleDescription* place = getDescription(UString("dialogTitle"));
    if (place == nullptr) return true;
    m_title.overrideTextColours(place->strokeColour, place->fillColour);
    m_title.setFocus(false);
    m_title.create(0, TITLE_STRING, place->rect, 1, this);
    // The message fills the panel under the title, with the title's side margins.
    IVRARect title = place->rect;
    int top = title.bottomRight().y + 2 * TEXT_MARGIN;
    IVRARect body(title.topLeft().x, top, title.bottomRight().x, top + BODY_HEIGHT);
    m_body.overrideTextColours(place->strokeColour, place->fillColour);
    m_body.setFocus(false);
    m_body.setWrapText(true);
    m_body.create(1, m_text, body, BODY_LINES, this);
    return true;
}
