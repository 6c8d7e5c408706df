// The pieces the guide's timeline dialogs share (the guide and the recording conflict dialog): the
// channel name list beside the timeline, its skins and its place, and the text boxes: the window's three times over the timeline
// (left-aligned at its start, centred over its middle, right-aligned at its end, each as wide as
// its named rectangle "timeL", "timeM", "timeR") and the focused event's details ("eventTitle"
// and "eventTime" one line, "eventText" three lines with an ellipsis), shown only where the
// layout has their rectangles. Made when first placed, moved when placed again; the window's date
// and times written into them. UI thread only.
#ifndef APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H
#define APP_SCHEDULETIMELINE_TIMELINEDIALOGTEXT_H

#include "ivra/IVRARect.h"

class ChannelNameListBox;
class DateTime;
class SVGTextBox;
class SVGWidgetDialog;
class UIFramework;
class UString;

// The channel list's frame and row skins.
void skinTimelineChannelList(ChannelNameListBox& list);
// Makes the channel list `listWidth` wide at the left of `place` (the layout's "EPGListBox") and
// answers the timeline's rectangle: from `timelineOffset` right of the list's left edge to the
// place's right edge, its rows lined up with the list's rows.
IVRARect createTimelineChannelList(SVGWidgetDialog& dialog, ChannelNameListBox& list, const IVRARect& place, int listWidth, int timelineOffset);
// The window's date (made plain) and times, the timeline starting `timelineOffset` right of the
// layout's "EPGListBox", and the event details.
void placeTimelineHeading(SVGWidgetDialog& dialog, SVGTextBox& date, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, SVGTextBox& title,
                          SVGTextBox& time, SVGTextBox& text, int timelineOffset);
// "hh:mm-hh:mm" of an event's local start and end.
UString eventTimesText(const DateTime& start, const DateTime& end);

// The times over the timeline from screen column left to right.
void placeTimelineTimes(SVGWidgetDialog& dialog, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, int left, int right);
void placeEventDetails(SVGWidgetDialog& dialog, SVGTextBox& title, SVGTextBox& time, SVGTextBox& text);
// The window's date over the channels and its start, middle and end times (local) over the
// timeline, in the boxes that exist.
void showTimelineWindow(UIFramework& framework, SVGTextBox& date, SVGTextBox& timeL, SVGTextBox& timeM, SVGTextBox& timeR, const DateTime& start,
                        const DateTime& middle, const DateTime& end);

#endif
