/*
 * Two create() overloads, one for ready text and one for a string id, share a helper that finds
 * the named rectangle and sets colours and focus before the box is made.
 */
#include "app/DialogTextPlace.h"

namespace {
const RectangleDescription* dialogTextPlaceReady(SVGDialog& dialog, SVGTextBox& box, const char* place) {
    const RectangleDescription* rect = dialog.getDescription(UString(place));
    if (rect == nullptr) return nullptr;
    // The box is touched only once the rectangle is found, so an unknown name leaves its colours
    // and focus as they were.
    box.overrideTextColours(rect->strokeColour, rect->fillColour);
    box.setFocus(false);
    return rect;
}
}  // namespace

bool DialogTextPlace::create(SVGDialog& dialog, SVGTextBox& box, const char* place, int id, const UString& text) {
    const RectangleDescription* rect = dialogTextPlaceReady(dialog, box, place);
    if (rect == nullptr) return false;
    box.create(id, text, rect->rect, 1, &dialog);
    return true;
}

bool DialogTextPlace::create(SVGDialog& dialog, SVGTextBox& box, const char* place, int id, int stringId) {
    const RectangleDescription* rect = dialogTextPlaceReady(dialog, box, place);
    if (rect == nullptr) return false;
    box.create(id, stringId, rect->rect, 1, &dialog);
    return true;
}
