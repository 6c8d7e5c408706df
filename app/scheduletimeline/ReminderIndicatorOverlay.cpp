/*
 * Gives recording and reminder marks their layout pairs and passes the rectangle and end flags on
 * to SVGOverlay, while the free function below turns a booking's times into the screen columns of
 * its mark.
 */
#include "app/scheduletimeline/ReminderIndicatorOverlay.h"

ReminderIndicatorOverlay::ReminderIndicatorOverlay(UIFramework& framework, SVGContext& context) : SVGOverlay(framework, context) {
    setSVGName(ACTIVE_UNFOCUSED, RECORDING_UFA);
    setSVGName(ACTIVE_FOCUSED, RECORDING_FA);
}

ReminderIndicatorOverlay::~ReminderIndicatorOverlay() {}

void ReminderIndicatorOverlay::useReminderLayouts() {
    setSVGName(ACTIVE_FOCUSED, REMINDER_FA);
    setSVGName(ACTIVE_UNFOCUSED, REMINDER_UFA);
}

void ReminderIndicatorOverlay::create(int top, int bottom, int left, bool startsInside, int right, bool endsInside, UIWindow* parent) {
    m_startsInside = startsInside;
    m_endsInside = endsInside;
    SVGOverlay::create(0, IVRARect(left, top, right, bottom), startsInside, endsInside, parent);
}

void ReminderIndicatorOverlay::createOnRow(int rowTop, int rowBottom, int left, bool startsInside, int right, bool endsInside) {
    // A row from 100 to 140 gets its band from 130 to 140.
    create(rowBottom - (rowBottom - rowTop) / ROW_FOOT_PARTS, rowBottom, left, startsInside, right, endsInside, nullptr);
}

void ReminderIndicatorOverlay::destroy() { SVGOverlay::destroy(); }

bool reminderMarkGeometry(unsigned start, unsigned end, unsigned ws, unsigned we, int gridLeft, int gridRight, ReminderMarkGeometry& out) {
    if (!(start < we && end > ws) || we <= ws) return false;
    unsigned s = start > ws ? start : ws;
    unsigned e = end < we ? end : we;
    unsigned long long width = unsigned(gridRight - gridLeft);
    out.startsInside = start >= ws;
    out.endsInside = end <= we;
    // The product is taken in 64 bits before dividing, so long windows cannot overflow it. With
    // window 1000 to 8200 over columns 250 to 1210, a booking from 2800 to 9000 gives 490 to 1210,
    // its end outside.
    out.left = int((unsigned long long)(s - ws) * width / (we - ws)) + gridLeft;
    out.right = int((unsigned long long)(e - ws) * width / (we - ws)) + gridLeft;
    return true;
}
