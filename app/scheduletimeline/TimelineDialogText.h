// The text boxes the guide's timeline dialogs share: the window's three times over the timeline
// (left-aligned at its start, centred over its middle, right-aligned at its end, each as wide as
// its named rectangle "timeL", "timeM", "timeR") and the focused event's details ("eventTitle"
// and "eventTime" one line, "eventText" three lines with an ellipsis), shown only where the
// layout has their rectangles. Made when first placed, moved when placed again. UI thread only.
#ifndef APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H
#define APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H

class SVGTextBox;
class SVGWidgetDialog;

// The times over the timeline from screen column left to right.
void placeTimelineTimes(SVGWidgetDialog& dialog, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, int left, int right);
void placeEventDetails(SVGWidgetDialog& dialog, SVGTextBox& title, SVGTextBox& time, SVGTextBox& text);

#endif
