#include "app/HDAlternativesDialog.h"

#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEventList.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/hdalternativesdialog", false);

const ZAZ_keypressId kHdaProgramUp = ZAZ_keypressId(547);
const ZAZ_keypressId kHdaProgramDown = ZAZ_keypressId(548);
const ZAZ_keypressId kHdaBlue = ZAZ_keypressId(532);
const ZAZ_keypressId kHdaBack = ZAZ_keypressId(620);
const ZAZ_keypressId kHdaRecord = ZAZ_keypressId(579);

// A rectangle moved down by d.
IVRARect hdaMovedDown(const IVRARect& r, int d) {
    return IVRARect(r.topLeft().x, r.topLeft().y + d, r.bottomRight().x, r.bottomRight().y + d);
}

}  // namespace

HDAlternativesDialog::HDAlternativesDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                           const ServiceEvent& programme, const ServiceEventList& alternatives)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_programme(&programme),
      m_alternatives(&alternatives),
      m_synopsisTitle(framework, context),
      m_synopsisText(framework, context),
      m_channelHeading(framework, context),
      m_startHeading(framework, context),
      m_scrollBar(framework, context),
      m_buttonGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_nameGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_timeGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_seriesGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_recordGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {
    setDialogResult(0);
}

HDAlternativesDialog::~HDAlternativesDialog() { destroy(); }

int HDAlternativesDialog::numberOfAlternatives() const { return int(m_alternatives->numberOfEvents()); }

const ServiceEvent* HDAlternativesDialog::alternative(int index) const {
    if (index < 0 || index >= numberOfAlternatives()) return nullptr;
    return m_alternatives->getEvent(unsigned(index));
}

UString HDAlternativesDialog::lookupString(int id) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(id, text);
    return text;
}

void HDAlternativesDialog::createTextBox(SVGTextBox& box, const UString& name, bool wrap, bool ellipsis, int lines) {
    const RectangleDescription* place = getDescription(name);
    if (place == nullptr) return;
    if (box.isCreated()) {
        box.setWindowRect(inParentClientArea(place->rect, this));
        return;
    }
    box.setWrapText(wrap);
    box.setElipses(ellipsis);
    box.overrideTextColours(place->strokeColour, place->fillColour);
    box.setFocus(false);
    box.create(0, UString(), place->rect, lines, this);
}

void HDAlternativesDialog::createScrollbar(SVGScrollBar& bar, const UString& name) {
    const RectangleDescription* place = getDescription(name);
    if (place == nullptr) return;
    if (bar.isCreated()) bar.setWindowRect(inParentClientArea(place->rect, this));
    else bar.create(0, place->rect, this);
}

void HDAlternativesDialog::createListBox(const UString& list, const UString& row, const UString& name, const UString& time,
                                         const UString& series, const UString& record) {
    const RectangleDescription* listPlace = getDescription(list);
    const RectangleDescription* rowPlace = getDescription(row);
    const RectangleDescription* namePlace = getDescription(name);
    const RectangleDescription* timePlace = getDescription(time);
    const RectangleDescription* seriesPlace = getDescription(series);
    const RectangleDescription* recordPlace = getDescription(record);
    if (!listPlace || !rowPlace || !namePlace || !timePlace || !seriesPlace || !recordPlace) return;
    int rowHeight = rowPlace->rect.height();
    int rows = rowHeight > 0 ? listPlace->rect.height() / rowHeight : 0;
    if (rows <= 0) return;
    if (!m_buttons.empty()) {
        // Made before: each row is moved to its place again.
        for (int i = 0; i < m_rowCount; ++i) {
            int d = i * rowHeight;
            m_buttons[size_t(i)]->setWindowRect(inParentClientArea(hdaMovedDown(rowPlace->rect, d), this));
            m_names[size_t(i)]->setWindowRect(inParentClientArea(hdaMovedDown(namePlace->rect, d), this));
            m_times[size_t(i)]->setWindowRect(inParentClientArea(hdaMovedDown(timePlace->rect, d), this));
            m_series[size_t(i)]->setWindowRect(hdaMovedDown(seriesPlace->rect, d));
            m_records[size_t(i)]->setWindowRect(hdaMovedDown(recordPlace->rect, d));
        }
        return;
    }
    m_rowCount = rows;
    for (int i = 0; i < rows; ++i) {
        int d = i * rowHeight;
        SVGButton* button = new SVGButton(m_framework, m_context);
        button->setSVGName(SVGWindow::ACTIVE_FOCUSED, BUTTON_FOCUSED_ACTIVE);
        button->setSVGName(SVGWindow::INACTIVE_FOCUSED, BUTTON_FOCUSED_INACTIVE);
        button->setSVGName(SVGWindow::ACTIVE_UNFOCUSED, BUTTON_UNFOCUSED_ACTIVE);
        button->setSVGName(SVGWindow::INACTIVE_UNFOCUSED, BUTTON_UNFOCUSED_INACTIVE);
        button->create(i, UString(), hdaMovedDown(rowPlace->rect, d), this);
        button->setVisible(false);
        m_buttons.push_back(button);
        m_buttonGroup.attachChildTarget(*button);

        SVGTextBox* boxes[2] = {new SVGTextBox(m_framework, m_context), new SVGTextBox(m_framework, m_context)};
        const RectangleDescription* places[2] = {namePlace, timePlace};
        for (int k = 0; k < 2; ++k) {
            boxes[k]->setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
            boxes[k]->setWrapText(false);
            boxes[k]->overrideTextColours(places[k]->strokeColour, places[k]->fillColour);
            boxes[k]->create(i, UString(), hdaMovedDown(places[k]->rect, d), 1, this);
            boxes[k]->setVisible(false);
        }
        m_names.push_back(boxes[0]);
        m_nameGroup.attachChildTarget(*boxes[0]);
        m_times.push_back(boxes[1]);
        m_timeGroup.attachChildTarget(*boxes[1]);

        SVGImage* icons[2] = {new SVGImage(m_framework, m_context), new SVGImage(m_framework, m_context)};
        const RectangleDescription* iconPlaces[2] = {seriesPlace, recordPlace};
        const int images[2] = {SERIES_IMAGE, RECORD_IMAGE};
        for (int k = 0; k < 2; ++k) {
            icons[k]->setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
            icons[k]->create(images[k], hdaMovedDown(iconPlaces[k]->rect, d), this);
            icons[k]->setVisible(false);
        }
        m_series.push_back(icons[0]);
        m_seriesGroup.attachChildTarget(*icons[0]);
        m_records.push_back(icons[1]);
        m_recordGroup.attachChildTarget(*icons[1]);
    }
}

void HDAlternativesDialog::createComponents() {
    SVGFullScreenDialog::createComponents();
    createTextBox(m_synopsisTitle, UString("synopsisTitle"), false, false, 1);
    createTextBox(m_synopsisText, UString("synopsisText"), true, true, 3);
    createTextBox(m_channelHeading, UString("titleNameText"), false, false, 1);
    createTextBox(m_startHeading, UString("titleStartText"), false, false, 1);
    createScrollbar(m_scrollBar, UString("scrollbar"));
    createListBox(UString("list"), UString("row"), UString("nameText"), UString("timeText"), UString("seriesIcon"),
                  UString("recordIcon"));
    setTitle(TITLE_STRING);
    if (m_channelHeading.isCreated()) m_channelHeading.setText(CHANNEL_STRING);
    if (m_startHeading.isCreated()) m_startHeading.setText(START_STRING);
    for (UIGroup* group : {&m_buttonGroup, &m_nameGroup, &m_timeGroup, &m_seriesGroup, &m_recordGroup}) group->setFocus(true);
}

void HDAlternativesDialog::init() {
    SVGFullScreenDialog::init();
    m_app.notifyEnteredGuide();
    updateHelp();
    updateContents();
    UString first = m_rowCount > 0 && numberOfAlternatives() > 0 ? m_names[0]->getText() : UString();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opens with %d alternatives, the first on %s\n", numberOfAlternatives(), first.isEmpty() ? "(none)" : first.charArray()));
}

void HDAlternativesDialog::destroy() {
    SVGFullScreenDialog::destroy();
    for (UIGroup* group : {&m_buttonGroup, &m_nameGroup, &m_timeGroup, &m_seriesGroup, &m_recordGroup}) group->detachAllChildTargets();
    for (SVGButton* b : m_buttons) delete b;
    for (SVGTextBox* t : m_names) delete t;
    for (SVGTextBox* t : m_times) delete t;
    for (SVGImage* i : m_series) delete i;
    for (SVGImage* i : m_records) delete i;
    m_buttons.clear();
    m_names.clear();
    m_times.clear();
    m_series.clear();
    m_records.clear();
    m_rowCount = 0;
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_synopsisTitle, &m_synopsisText, &m_channelHeading, &m_startHeading, &m_scrollBar}) {
        if (w->isCreated()) w->destroy();
    }
}

bool HDAlternativesDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (key.key()) {
        case ZAZ_KEY_SELECT:
            return onSelectKeypress(key);
        case kHdaProgramDown:
            return onPageUpKeypress(key);
        case kHdaProgramUp:
            return onPageDownKeypress(key);
        case AppKeys::UP:
            return onUpKeypress(key);
        case AppKeys::DOWN:
            return onDownKeypress(key);
        case kHdaBlue:
        case AppKeys::MENU:
        case AppKeys::PREVIOUS:
        case kHdaBack:
            return onExit(key);
        case kHdaRecord:
            return onRecordKeypress(key);
        default:
            break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

void HDAlternativesDialog::moveSelection(int index) {
    setSelectedIndex(index);
    updateContents();
}

bool HDAlternativesDialog::onUpKeypress(const UIKeyPressMessage&) {
    moveSelection(m_selectedIndex - 1);
    return true;
}

bool HDAlternativesDialog::onDownKeypress(const UIKeyPressMessage&) {
    moveSelection(m_selectedIndex + 1);
    return true;
}

// "program_down" goes a page further down the list, "program_up" a page back.
bool HDAlternativesDialog::onPageUpKeypress(const UIKeyPressMessage&) {
    moveSelection(m_selectedIndex + m_rowCount);
    return true;
}

bool HDAlternativesDialog::onPageDownKeypress(const UIKeyPressMessage&) {
    moveSelection(m_selectedIndex - m_rowCount);
    return true;
}

bool HDAlternativesDialog::onExit(const UIKeyPressMessage& key) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("left by key %d\n", int(key.key())));
    setDialogResult(0);
    endDialog(0);
    return true;
}

bool HDAlternativesDialog::serviceHandleOf(const ServiceEvent& event, int& handle) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getServiceHandleFromDvbService(event.onid(), event.tsid(), event.sid(), handle);
}

bool HDAlternativesDialog::onSelectKeypress(const UIKeyPressMessage&) {
    const ServiceEvent* selected = alternative(m_selectedIndex);
    int handle = -1;
    if (selected == nullptr || !serviceHandleOf(*selected, handle)) return true;
    AnyTunerManager* tuners = m_app.tunerManager();
    AnyAppTuner* tuner = m_app.appTuner();
    if (tuners == nullptr || tuner == nullptr) return true;
    int index = m_app.serviceList().findHandle(handle);
    if (index == -1) return true;
    ServiceListView* view = tuner->getAllServicesView();
    int viewIndex = view != nullptr ? view->getViewIndex(index) : index;
    if (viewIndex < 0) return true;
    tuners->selectServiceForDisplay(viewIndex, true, true, view, nullptr);
    setDialogResult(1);
    exit();
    return true;
}

// A receiver without recording has no DVR helper: the key is swallowed. The recording options
// of an alternative come with the recording build's helper.
bool HDAlternativesDialog::onRecordKeypress(const UIKeyPressMessage&) {
    if (m_app.dvrHelper() == nullptr || !m_app.isDvrEnabled()) return true;
    const ServiceEvent* selected = alternative(m_selectedIndex);
    int handle = -1;
    if (selected == nullptr || !serviceHandleOf(*selected, handle)) return false;
    return true;
}

void HDAlternativesDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    bar->clear();
    bar->setPane(0, OK_IMAGE, selectedEventIsNow() ? WATCH_STRING : SELECT_CHANNEL_STRING, 0);
    if (m_app.isDvrEnabled()) bar->setPane(1, RECORD_BUTTON_IMAGE, RECORD_STRING, 0);
    bar->setRightImagePane(BLUE_IMAGE);
    bar->setRightTextPane(EXIT_SCREEN_STRING);
    bar->update();
}

void HDAlternativesDialog::updateContents() {
    clearAllRows();
    updateSynopsis();
    updateAlternatives();
}

void HDAlternativesDialog::clearAllRows() {
    for (int row = 0; row < m_rowCount; ++row) setRowData(row, false, UString(), UString(), false, false);
}

void HDAlternativesDialog::updateSynopsis() {
    UString title, text;
    if (m_programme != nullptr && m_programme->valid()) {
        title = m_programme->name();
        title += " - ";
        title += getEventStartDate(*m_programme);
        title += " ";
        title += getEventDuration(*m_programme);
        text = m_programme->description();
    }
    if (m_synopsisTitle.isCreated()) m_synopsisTitle.setText(title);
    if (m_synopsisText.isCreated()) m_synopsisText.setText(text);
}

void HDAlternativesDialog::updateAlternatives() {
    int count = numberOfAlternatives();
    if (m_rowCount <= 0 || count <= 0) return;
    int first = m_rowCount * (m_selectedIndex / m_rowCount);
    for (int row = 0; row < m_rowCount; ++row) setRow(row, first + row);
    if (m_scrollBar.isCreated()) m_scrollBar.setScrollPosition(count, m_rowCount, first);
}

void HDAlternativesDialog::setSelectedIndex(int index) {
    int count = numberOfAlternatives();
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    m_selectedIndex = index;
    if (m_rowCount <= 0 || count <= 0) return;
    int row = index % m_rowCount;
    for (UIGroup* group : {&m_buttonGroup, &m_nameGroup, &m_timeGroup, &m_seriesGroup, &m_recordGroup}) group->setSelectedChildTarget(row);
}

bool HDAlternativesDialog::getSelectedEvent(ServiceEvent& event) {
    const ServiceEvent* selected = alternative(m_selectedIndex);
    if (selected == nullptr) return false;
    event = *selected;
    return true;
}

bool HDAlternativesDialog::selectedEventIsNow() {
    const ServiceEvent* selected = alternative(m_selectedIndex);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (selected == nullptr || control == nullptr) return false;
    DateTime now = control->getCurrentDateTime();
    return selected->startTime().compare(now) <= 0 && now.compare(selected->endTime()) <= 0;
}

void HDAlternativesDialog::setRow(int row, int index) {
    if (row < 0 || row >= m_rowCount || index < 0) return;
    const ServiceEvent* event = alternative(index);
    if (event == nullptr) return;
    UString name;
    int handle = -1;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr && serviceHandleOf(*event, handle)) control->queryServiceName(handle, name);
    UString time = getEventStartDate(*event);
    time += " ";
    time += getEventDuration(*event);
    bool recorded = m_recordedCheck && m_recordedCheck(*event);
    setRowData(row, true, name, time, event->isPartOfSeries(), recorded);
}

void HDAlternativesDialog::setRowData(int row, bool visible, const UString& name, UString time, bool series, bool recorded) {
    if (row < 0 || row >= m_rowCount) return;
    m_buttons[size_t(row)]->setVisible(visible);
    SVGTextBox& nameBox = *m_names[size_t(row)];
    nameBox.setText(name);
    nameBox.setVisible(visible);
    SVGTextBox& timeBox = *m_times[size_t(row)];
    timeBox.setText(time);
    timeBox.setVisible(visible);
    m_series[size_t(row)]->setVisible(series);
    m_records[size_t(row)]->setVisible(recorded);
}

UString HDAlternativesDialog::getEventDuration(const ServiceEvent& event) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    DateTime start = event.startTime(), end = event.endTime();
    if (control != nullptr) {
        start = control->localDateTime(start, nullptr);
        end = control->localDateTime(end, nullptr);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u-%02u:%02u", unsigned(start.hour()), unsigned(start.minutes()), unsigned(end.hour()),
                  unsigned(end.minutes()));
    return UString(text);
}

int HDAlternativesDialog::relativeDayStringId(const DateTime& localNow, const DateTime& localStart, bool onAir) {
    int days = int(localStart.modifiedJulianDate()) - int(localNow.modifiedJulianDate());
    if (days == 0) return onAir ? NOW_STRING : TODAY_STRING;
    if (days == 1) return TOMORROW_STRING;
    return 0;
}

// The day words are decided on local dates, so that an evening programme in a zone ahead of UTC
// is not "Tomorrow" by its UTC date, and "Tomorrow" holds across month and year ends.
UString HDAlternativesDialog::getEventStartDate(const ServiceEvent& event) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    DateTime start = event.startTime();
    DateTime now = control != nullptr ? control->getCurrentDateTime() : start;
    DateTime localStart = control != nullptr ? control->localDateTime(start, nullptr) : start;
    DateTime localNow = control != nullptr ? control->localDateTime(now, nullptr) : now;
    bool onAir = start.compare(now) <= 0 && now.compare(event.endTime()) <= 0;
    int word = relativeDayStringId(localNow, localStart, onAir);
    if (word != 0) return lookupString(word);
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned(localStart.day() + 1), unsigned(localStart.month() + 1),
                  unsigned(localStart.year()));
    return UString(text);
}
