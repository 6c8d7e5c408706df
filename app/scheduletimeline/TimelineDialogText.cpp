#include "app/scheduletimeline/TimelineDialogText.h"

#include "app/SVGWidgetDialog.h"
#include "app/TimeDateServices.h"
#include "svg_widgets_src/SVGTextBox.h"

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
            if (e.box.isCreated()) e.box.setVisible(false);
            continue;
        }
        if (e.lines > 1) e.box.setElipses(true);
        dialog.create(e.box, UString(e.name), e.box.getText(), e.lines);
        e.box.setFocus(false);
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
