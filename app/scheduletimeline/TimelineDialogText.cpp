/*
 * Lays out the channel list and text boxes around a timeline from the dialog's named rectangles,
 * then fills in the date and times. Placing comes before showTimelineWindow(), which writes only
 * into boxes already created. Each box is created with its own current text, so placing it again
 * for another layout keeps what it showed.
 */
#include "app/scheduletimeline/TimelineDialogText.h"

#include "app/ChannelNameListBox.h"
#include "app/SVGWidgetDialog.h"
#include "app/TimeDateServices.h"
#include "svg_widgets_src/SVGListBoxRow.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/DateTime.h"

#include <cstdio>

namespace {

enum : int { LIST_FA = 204, LIST_FI = 205, ROW_FA = 206, ROW_FI = 207, ROW_UFA = 208, ROW_UFI = 209 };

}  // namespace

void skinTimelineChannelList(ChannelNameListBox& list) {
    // The frame looks the same with or without focus and differs only between active and inactive;
    // the rows below have a skin for each of the four states.
    list.setSVGName(SVGWindow::ACTIVE_FOCUSED, LIST_FA);
    list.setSVGName(SVGWindow::ACTIVE_UNFOCUSED, LIST_FA);
    list.setSVGName(SVGWindow::INACTIVE_FOCUSED, LIST_FI);
    list.setSVGName(SVGWindow::INACTIVE_UNFOCUSED, LIST_FI);
    list.setRowSVGName(SVGWindow::ACTIVE_FOCUSED, ROW_FA);
    list.setRowSVGName(SVGWindow::INACTIVE_FOCUSED, ROW_FI);
    list.setRowSVGName(SVGWindow::ACTIVE_UNFOCUSED, ROW_UFA);
    list.setRowSVGName(SVGWindow::INACTIVE_UNFOCUSED, ROW_UFI);
}

IVRARect createTimelineChannelList(SVGWidgetDialog& dialog, ChannelNameListBox& list, const IVRARect& place, int listWidth, int timelineOffset) {
    const int l = place.topLeft().x, t = place.topLeft().y, r = place.bottomRight().x, b = place.bottomRight().y;
    // The list must exist first, because the row count, row height and first row's position are
    // read from it. With place (50, 100)-(650, 400), width 150, offset 160 and seven 40-pixel rows
    // starting at y 104, the list takes (50, 100)-(200, 400) and the timeline (210, 104)-(650,
    // 384).
    list.create(0, IVRARect(l, t, l + listWidth, b), &dialog);
    const int rows = list.maxNumberOfRows();
    // Below the list frame's top edge.
    int rowTop = t;
    // With no rows the result has zero height at the top of the place.
    if (rows > 0) {
        if (SVGListBoxRow* first = list.getItem(list.getFirstVisibleItem())) rowTop = first->getWindowRect().topLeft().y;
    }
    return IVRARect(l + timelineOffset, rowTop, r, rowTop + rows * list.rowHeight());
}

void placeTimelineHeading(SVGWidgetDialog& dialog, SVGTextBox& date, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, SVGTextBox& title,
                          SVGTextBox& time, SVGTextBox& text, int timelineOffset) {
    dialog.create(date, UString("date"), date.getText(), 1);
    if (date.isCreated()) date.setFocus(false);
    const RectangleDescription* list = dialog.getDescription(UString("EPGListBox"));
    // The times are positioned from the list's rectangle, so a layout without it leaves them
    // unplaced; the event details do not depend on it.
    if (list != nullptr) placeTimelineTimes(dialog, timeL, timeM, timeR, list->rect.topLeft().x + timelineOffset, list->rect.bottomRight().x);
    placeEventDetails(dialog, title, time, text);
}

UString eventTimesText(const DateTime& start, const DateTime& end) {
    char times[32];
    // Zero padding keeps the width fixed: 9:05 to 10:30 gives "09:05-10:30".
    std::snprintf(times, sizeof times, "%02u:%02u-%02u:%02u", start.hour(), start.minutes(), end.hour(), end.minutes());
    return UString(times);
}

void placeTimelineTimes(SVGWidgetDialog& dialog, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, int left, int right) {
    struct Place {
        SVGTextBox& box;
        const char* name;
        SVGSurface::TEXT_ALIGN alignment;
    } places[] = {{timeL, "timeL", SVGSurface::TEXT_ALIGN(4)}, {timeM, "timeM", SVGSurface::TEXT_ALIGN(5)}, {timeR, "timeR", SVGSurface::TEXT_ALIGN(6)}};
    for (Place& p : places) {
        const RectangleDescription* d = dialog.getDescription(UString(p.name));
        if (d == nullptr) continue;
        const int w = d->rect.width();
        // Only the width and vertical position come from the box's own rectangle; the column
        // follows the timeline. For left 200, right 800 and width 100, the boxes start at 200, 450
        // and 700.
        const int x = &p.box == &timeL ? left : &p.box == &timeM ? left + (right - left) / 2 - w / 2 : right - w;
        p.box.setTextAlignment(p.alignment);
        p.box.overrideTextColours(d->strokeColour, d->fillColour);
        p.box.create(0, p.box.getText(), IVRARect(x, d->rect.topLeft().y, x + w, d->rect.bottomRight().y), 1, &dialog);
        p.box.setFocus(false);
    }
}

void placeEventDetails(SVGWidgetDialog& dialog, SVGTextBox& title, SVGTextBox& time, SVGTextBox& text) {
    struct Event {
        SVGTextBox& box;
        const char* name;
        int lines;
    } events[] = {{title, "eventTitle", 1}, {time, "eventTime", 1}, {text, "eventText", 3}};
    for (Event& e : events) {
        if (dialog.getDescription(UString(e.name)) == nullptr) {
            // A box created under an earlier layout would otherwise stay on screen where this
            // layout has no room for it.
            if (e.box.isCreated()) e.box.setVisible(false);
            continue;
        }
        if (e.lines > 1) e.box.setElipses(true);
        dialog.create(e.box, UString(e.name), e.box.getText(), e.lines);
        e.box.setFocus(false);
        // Undoes the hiding above when a later layout has the rectangle again.
        e.box.setVisible(true);
    }
}

void showTimelineWindow(UIFramework& framework, SVGTextBox& date, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, const DateTime& start,
                        const DateTime& middle, const DateTime& end) {
    if (date.isCreated()) date.setText(TimeDateServices::getDateString(framework, start, false));
    if (timeL.isCreated()) timeL.setText(TimeDateServices::getTimeString(framework, start, false));
    if (timeM.isCreated()) timeM.setText(TimeDateServices::getTimeString(framework, middle, false));
    if (timeR.isCreated()) timeR.setText(TimeDateServices::getTimeString(framework, end, false));
}
