// The text boxes the guide's timeline dialogs share: the window's three times over the timeline
// (left-aligned at its start, centred over its middle, right-aligned at its end, each as wide as
// its named rectangle "timeL", "timeM", "timeR") and the focused event's details ("eventTitle"
// and "eventTime" one line, "eventText" three lines with an ellipsis), shown only where the
// layout has their rectangles. Made when first placed, moved when placed again; the window's date
// and times written into them. UI thread only.
#ifndef APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H
#define APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H

class DateTime;
class SVGTextBox;
class SVGWidgetDialog;
class UIFramework;

// The times over the timeline from screen column left to right.
void placeTimelineTimes(SVGWidgetDialog& dialog, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, int left, int right);
void placeEventDetails(SVGWidgetDialog& dialog, SVGTextBox& title, SVGTextBox& time, SVGTextBox& text);
// The window's date over the channels and its start, middle and end times (local) over the
// timeline, in the boxes that exist.
void showTimelineWindow(UIFramework& framework, SVGTextBox& date, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, const DateTime& start,
                        const DateTime& middle, const DateTime& end);

#endif
