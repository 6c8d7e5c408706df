/*
 * Draws one event or reminder as a button, with a layout set for its style and a mark for elapsed
 * time. Binding an event or a reminder replaces the other, clears the mark and returns to the
 * normal style, so indications have to be given again after each binding. Style changes go through
 * applyStyle. The mark is kept in m_mark and painted by renderBackground, so it comes back with
 * each redraw of the background.
 */
#include "app/scheduletimeline/ServiceEventButton.h"

#include "app/scheduletimeline/AnyTimelineScheduleSource.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/scheduletimeline/serviceeventbutton", false);
}

ServiceEventButton::ServiceEventButton(UIFramework& framework, SVGContext& context) : SVGButton(framework, context) {
    setSVGName(ACTIVE_FOCUSED, NORMAL_FA);
    setSVGName(INACTIVE_FOCUSED, NORMAL_FI);
    setSVGName(ACTIVE_UNFOCUSED, NORMAL_UFA);
    setSVGName(INACTIVE_UNFOCUSED, NORMAL_UFI);
    setElipses(true);
}

ServiceEventButton::~ServiceEventButton() {}

void ServiceEventButton::create(int id, const IVRARect& rect, UIWindow* parent) {
    clearTimeIndication();
    SVGButton::create(id, UString(), rect, parent);
}

// Keeps the pointer and does not copy the event, so the event must live until the button is bound
// to something else.
void ServiceEventButton::associateServiceEvent(int serviceHandle, const ServiceEvent* event) {
    m_serviceHandle = serviceHandle;
    m_event = event;
    m_reminderBound = false;
    m_reminder = nullptr;
    clearTimeIndication();
    if (event != nullptr && event->valid()) {
        if (isCreated()) setText(event->name());
    } else {
        // An invalid event is stored as null, so getEvent does not hand it out.
        m_event = nullptr;
        if (isCreated()) setText(UString());
    }
    applyNormalStyle();
}

void ServiceEventButton::associateReminder(int serviceHandle, const IVRAReminder* reminder) {
    m_serviceHandle = serviceHandle;
    m_reminder = reminder;
    // Set even for a null reminder, which shows an empty text. While it is set isEventValid is
    // false, so neither the genre nor the HD style is given by the indicate methods.
    m_reminderBound = true;
    m_event = nullptr;
    clearTimeIndication();
    if (isCreated()) setText(reminder != nullptr ? reminder->m_eventName : UString());
    applyNormalStyle();
}

bool ServiceEventButton::isEventValid() const { return !m_reminderBound && m_event != nullptr && m_event->valid(); }

void ServiceEventButton::applyStyle(int fa, int fi, int ufa, int ufi) {
    setSVGName(ACTIVE_FOCUSED, fa);
    setSVGName(INACTIVE_FOCUSED, fi);
    setSVGName(ACTIVE_UNFOCUSED, ufa);
    setSVGName(INACTIVE_UNFOCUSED, ufi);
    // Before creation it is enough to store the layout names; there is nothing to draw yet.
    if (!isCreated()) return;
    // Dropped before drawing so that the button is not drawn from XML cached for the former
    // layouts.
    resetCachedXML();
    // drawButton also draws the time mark again through renderBackground.
    if (isVisible()) drawButton();
}

void ServiceEventButton::applyNormalStyle() {
    m_genreStyled = false;
    m_hdStyled = false;
    applyStyle(NORMAL_FA, NORMAL_FI, NORMAL_UFA, NORMAL_UFI);
}

void ServiceEventButton::applyGenreIndication() {
    m_genreStyled = true;
    m_hdStyled = false;
    applyStyle(GENRE_FA, GENRE_FI, GENRE_UFA, GENRE_UFI);
}

void ServiceEventButton::applyHDAlternativesIndication() {
    // The genre style wins. Because m_hdStyled stays false here, a later removal of the HD
    // indication leaves the genre style alone.
    if (m_genreStyled || m_hdStyled) return;
    m_hdStyled = true;
    applyStyle(HD_FA, HD_FI, HD_UFA, HD_UFI);
}

void ServiceEventButton::removeHDAlternativesIndication() {
    if (m_hdStyled) applyNormalStyle();
}

void ServiceEventButton::indicateGenre(GenreCode genre) {
    if (!isEventValid()) return;
    // Genre 0 matches nothing, so passing 0 takes the genre style off. A match replaces an HD
    // style, while a mismatch leaves an HD style in place.
    if (genre != 0 && genre == m_event->genre(0)) {
        if (!m_genreStyled) applyGenreIndication();
    } else if (m_genreStyled) {
        applyNormalStyle();
    }
}

// When any condition fails, from a null source to an empty list of alternatives, control reaches
// the removal at the end, which changes only a button that has the HD style.
void ServiceEventButton::indicateHDAlternatives(bool on, AnyTimelineScheduleSource* source) {
    if (on && source != nullptr && isEventValid()) {
        ServiceEventList alternatives;
        if (source->queryHdSimulcastAlternative(*m_event, alternatives) && alternatives.numberOfEvents() > 0) {
            applyHDAlternativesIndication();
            return;
        }
    }
    removeHDAlternativesIndication();
}

void ServiceEventButton::setFocus(bool focus) {
    // SVGButton::setFocus draws the button for the new state, the time mark with it.
    SVGButton::setFocus(focus);
}

void ServiceEventButton::renderBackground() {
    SVGButton::renderBackground();
    if (m_mark.shown) drawTimeIndication();
}

void ServiceEventButton::clearTimeIndication() { m_mark = TimeMark(); }

void ServiceEventButton::indicateTimeAt(int x) {
    IVRARect window = getWindowRect();
    // The time lies before this event. The button is redrawn only if a mark has to disappear,
    // which spares buttons of future events a redraw at each time step.
    if (x < window.topLeft().x) {
        bool wasShown = m_mark.shown;
        clearTimeIndication();
        if (wasShown && isCreated() && isVisible()) drawButton();
        return;
    }
    m_mark.shown = true;
    m_mark.x = x;
    if (isCreated() && isVisible()) drawButton();
}

// The mark on the button surface: the left cap on "mTimeL", the band from its end up to the time
// (or to the right cap's start), and the right cap on "mTimeR" once the time has passed the band.
void ServiceEventButton::drawTimeIndication() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    int width = window.width() + 1;
    int height = window.height();
    SVGSlices slices(m_context.getSVGRenderer(), &backgroundSurface(), layout);
    IVRARect leftMask = slices.maskOf("gTimeL", "mTimeL");
    IVRARect rightMask = slices.maskOf("gTimeR", "mTimeR");
    int wl = leftMask.width();
    int wr = rightMask.width();
    int bandEnd = width - wr;
    // m is the time's column within the button. With a width of 100 and caps of 5, the band may
    // reach 95: m = 40 gives a band from 5 to 40 and no right cap, m = 97 gives a band from 5 to
    // 95 and the right cap, and m = 3 gives the left cap alone, as the band would end before it
    // starts.
    int m = m_mark.x - window.topLeft().x;
    m_mark.leftCapEnd = wl;
    m_mark.rightCap = m >= bandEnd;
    if (m < bandEnd) bandEnd = m;
    m_mark.bandEnd = bandEnd;
    RectangleContainer rects;
    IVRARect area(0, 0, width, height);
    slices.anchored("gTimeL", "mTimeL", rects, area, 1);
    if (m_mark.rightCap) slices.anchored("gTimeR", "mTimeR", rects, area, 2);
    if (bandEnd > wl) slices.stretched("gTimeM", "mTimeM", rects, IVRARect(wl, 0, bandEnd, height), SVGSlices::Horizontal);
}
