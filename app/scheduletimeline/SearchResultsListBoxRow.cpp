/*
 * Shows one search match as three text boxes and a record icon, laid out at named rectangles of
 * the row's items layout. The setters only change contents, while renderItems creates the boxes or
 * moves them, so the two can come in either order for the record icon's flag. Times arrive in UTC,
 * are turned into local times by setTimes and are put into words by timesText.
 */
#include "app/scheduletimeline/SearchResultsListBoxRow.h"

#include "app/ListRowItems.h"
#include "app/TimeDateServices.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_searchRowTracer("app/scheduletimeline/searchresultslistboxrow", true);
}  // namespace

SearchResultsListBoxRow::SearchResultsListBoxRow(UIFramework& framework, SVGContext& context)
    : SVGListBoxRow(framework, context),
      m_name(framework, context),
      m_times(framework, context),
      m_service(framework, context),
      m_recordIcon(framework, context) {
    setItemsSvgName(ITEMS_LAYOUT);
}

SearchResultsListBoxRow::~SearchResultsListBoxRow() {}

void SearchResultsListBoxRow::setFocus(bool focus) {
    // The text boxes follow only when rowFocus returns true; otherwise they are left as they are.
    if (!rowFocus(focus)) return;
    for (SVGTextBox* box : {&m_name, &m_times, &m_service}) box->setFocus(focus);
}

void SearchResultsListBoxRow::setActive(bool active) {
    if (!rowActive(active)) return;
    for (SVGTextBox* box : {&m_name, &m_times, &m_service}) box->setActive(active);
}

// Each text box takes the row's text layouts of the four states and the colours of its named
// rectangle, and is made at the rectangle the first time, moved there afterwards.
void SearchResultsListBoxRow::placeText(SVGTextBox& box, const char* rectangle) {
    const RectangleDescription* place = itemRectangles().getRectangle(UString(rectangle));
    // A layout without this rectangle leaves the box as it was: not created, or still at its
    // former place.
    if (place == nullptr) return;
    static const WIDGET_STATE kStates[4] = {ACTIVE_UNFOCUSED, ACTIVE_FOCUSED, INACTIVE_UNFOCUSED, INACTIVE_FOCUSED};
    for (WIDGET_STATE s : kStates) box.setSVGName(s, getTextSVGName(s));
    if (!box.isCreated()) {
        // The qualified call runs SVGWindow's own setFocus and not an override, so the box has the
        // row's focus state before create.
        box.SVGWindow::setFocus(gotFocus());
        box.create(0, UString(), place->rect, 1, this);
    } else {
        // create gets the layout's rectangle with the row as parent, but moving the box needs the
        // rectangle passed through onScreen first.
        box.setWindowRect(onScreen(place->rect));
    }
    box.overrideTextColours(place->strokeColour, place->fillColour);
}

void SearchResultsListBoxRow::renderItems() {
    SVGListBoxRow::renderItems();
    placeText(m_name, "text1");
    placeText(m_times, "text2");
    placeText(m_service, "text3");
    // Uses the flag kept by setRecordIcon, so laying the row out again does not lose the icon's
    // state.
    ListRowItems::place(*this, m_recordIcon, "iconRecord", RECORD_IMAGE, m_recordOn);
}

void SearchResultsListBoxRow::setName(const UString& name) { m_name.setText(name); }

void SearchResultsListBoxRow::setService(const UString& service) { m_service.setText(service); }

void SearchResultsListBoxRow::setRecordIcon(bool shown) {
    m_recordOn = shown;
    ListRowItems::show(m_recordIcon, shown);
}

bool SearchResultsListBoxRow::recordIconShown() const { return ListRowItems::shown(m_recordIcon); }

void SearchResultsListBoxRow::setTimes(const DateTime& start, const DateTime& end) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // Without the control interface there are no local times; the text is emptied so that a row
    // drawn before does not keep the times of another match.
    if (control == nullptr) {
        m_times.setText(UString());
        return;
    }
    const DateTime now = control->localDateTime(control->getCurrentDateTime(), nullptr);
    m_times.setText(timesText(m_framework, now, control->localDateTime(start, nullptr), control->localDateTime(end, nullptr)));
}

// The day belongs to the start alone: a match from 23:30 to 00:15 gets one day word, then "23:30 -
// 00:15". If there is no resource manager the day part stays empty and the text begins with the
// space.
UString SearchResultsListBoxRow::timesText(UIFramework& framework, const DateTime& localNow, const DateTime& localStart, const DateTime& localEnd) {
    UString text;
    if (localNow.day() == localStart.day()) {
        UIResourceManager* resources = framework.resourceManager();
        if (resources != nullptr) resources->lookupString(TODAY_STRING, text);
    } else {
        text = TimeDateServices::getDayOfWeekString(framework, localStart);
    }
    text += " ";
    text += TimeDateServices::getTimeString(framework, localStart, false);
    text += " - ";
    text += TimeDateServices::getTimeString(framework, localEnd, false);
    return text;
}
