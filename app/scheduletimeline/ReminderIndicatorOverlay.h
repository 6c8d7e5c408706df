// ReminderIndicatorOverlay: the bar drawn over a guide timeline row for a booked recording
// (layouts 229 "indRecFA.svg", 230 "indRecUFA.svg") or a reminder (231 "indRemFA.svg", 232
// "indRemUFA.svg", chosen by the owner before create) over the booking's span inside the window;
// an end part is drawn only at an end that lies inside the window. On a timeline row the mark is a
// band along the row's foot (a quarter of its height), so that the event's name above it stays
// readable. Made per booking on every
// redraw of the marks and deleted with the next one. UI thread only.
#ifndef APP_SCHEDULETIMELINE_REMINDERINDICATOROVERLAY_H
#define APP_SCHEDULETIMELINE_REMINDERINDICATOROVERLAY_H

#include "svg_widgets_src/SVGOverlay.h"

#include <vector>

class ReminderIndicatorOverlay : public SVGOverlay {
public:
    enum : int { RECORDING_FA = 229, RECORDING_UFA = 230, REMINDER_FA = 231, REMINDER_UFA = 232, ROW_FOOT_PARTS = 4 };

    ReminderIndicatorOverlay(UIFramework& framework, SVGContext& context);
    ~ReminderIndicatorOverlay() override;

    // Without a parent the rectangle (left, top, right, bottom) is on the screen.
    void create(int top, int bottom, int left, bool startsInside, int right, bool endsInside, UIWindow* parent);
    // The band at the foot of a timeline row from rowTop to rowBottom, on the screen.
    void createOnRow(int rowTop, int rowBottom, int left, bool startsInside, int right, bool endsInside);
    void destroy() override;
    // Switches to the reminder marks.
    void useReminderLayouts();

    bool startsInside() const { return m_startsInside; }
    bool endsInside() const { return m_endsInside; }

private:
    bool m_startsInside = false;
    bool m_endsInside = false;
};

// Where the mark of a booking from start to end goes over a row of a grid showing [ws, we) between
// the screen columns gridLeft and gridRight: the span clipped to the window and scaled, with the
// end parts only at ends inside the window. False when the booking misses the window.
struct ReminderMarkGeometry {
    int left = 0;
    int right = 0;
    bool startsInside = false;
    bool endsInside = false;
};
bool reminderMarkGeometry(unsigned start, unsigned end, unsigned ws, unsigned we, int gridLeft, int gridRight, ReminderMarkGeometry& out);

// The marks of one owner; the owner destroys and deletes each before clearing the array.
typedef std::vector<ReminderIndicatorOverlay*> ArrayOfReminderIndicatorOverlayPtr;

#endif
