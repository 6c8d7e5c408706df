#include "app/scheduletimeline/ConflictListTimelineBox.h"

#include "app/scheduletimeline/ServiceEventButton.h"
#include "app/scheduletimeline/ListTimelineBox.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <algorithm>

DateTime conflictShownStart(const IVRAReminder& r) {
    return r.m_scheduledStart.cTime32() != 0 && r.m_scheduledEnd.cTime32() != 0 ? r.m_scheduledStart : r.m_startTime;
}

DateTime conflictShownEnd(const IVRAReminder& r) {
    return r.m_scheduledStart.cTime32() != 0 && r.m_scheduledEnd.cTime32() != 0 ? r.m_scheduledEnd : r.m_endTime;
}

ConflictWindow conflictWindow(unsigned earliest, unsigned latest) {
    ConflictWindow w;
    w.start = earliest - earliest % 600;
    const unsigned end = latest - latest % 60;
    w.end = end + 600 - (end / 60 % 10) * 60;
    return w;
}

ConflictRows conflictRows(int services, int rows, int initialSelection) {
    ConflictRows out;
    if (initialSelection > 0 && initialSelection < services) {
        if (initialSelection < services - rows) {
            out.firstService = initialSelection;
        } else {
            out.firstService = std::max(0, services - rows);
            out.focusedRow = initialSelection - out.firstService;
        }
    }
    return out;
}

namespace {

DateTime localOf(IVRAControlInterface* control, const DateTime& utc) { return control != nullptr ? control->localDateTime(utc, nullptr) : utc; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// One row

ConflictServiceTimelineBox::ConflictServiceTimelineBox(UIFramework& framework, SVGContext& context, const ArrayOfConflictListItem& conflicts)
    : TimelineRowWindow(framework, context), m_conflicts(conflicts) {}

ConflictServiceTimelineBox::~ConflictServiceTimelineBox() { destroy(); }

void ConflictServiceTimelineBox::destroy() {
    returnItems();
    m_pool.destroy();
    if (isCreated()) UIWindow::destroy();
}

void ConflictServiceTimelineBox::returnItems() {
    for (ServiceEventButton* b : m_items) {
        b->setFocus(false);
        b->setVisible(false);
        m_pool.returnButton(b);
    }
    m_items.clear();
}

void ConflictServiceTimelineBox::updateTimeWindow(const DateTime& start, unsigned length) {
    m_windowStart = start;
    m_windowLength = length;
    m_windowEnd = DateTime(start.cTime32() + length);
}

void ConflictServiceTimelineBox::fillEvents(int serviceHandle, IVRAControlInterface* control) {
    returnItems();
    for (const ConflictListItem& item : m_conflicts) {
        if (item.reminder != nullptr && item.reminder->m_serviceHandle == serviceHandle) place(*item.reminder, control);
    }
}

// The button spans the booking's part inside the window; the row's buttons stay in start order.
void ConflictServiceTimelineBox::place(const IVRAReminder& booking, IVRAControlInterface* control) {
    const unsigned start = localOf(control, conflictShownStart(booking)).cTime32();
    const unsigned end = localOf(control, conflictShownEnd(booking)).cTime32();
    const unsigned ws = m_windowStart.cTime32(), we = m_windowEnd.cTime32();
    if (!(start < we && end > ws) || m_windowLength == 0) return;
    const unsigned long long width = unsigned(m_width);
    const unsigned long long left = start <= ws ? 0 : (start - ws) * width / m_windowLength;
    unsigned long long right = (end - ws) * width / m_windowLength;
    if (right > width) right = width;
    ServiceEventButton* b = m_pool.getButton(m_serviceHandle, &booking, IVRARect(int(left), 0, int(right), m_height));
    b->setVisible(true);
    b->drawButton();
    m_items.push_back(b);
    auto startOf = [](const ServiceEventButton* x) { return conflictShownStart(*x->getReminder()).cTime32(); };
    std::stable_sort(m_items.begin(), m_items.end(), [&](const ServiceEventButton* a, const ServiceEventButton* c) { return startOf(a) < startOf(c); });
    if (m_focused >= buttonCount()) m_focused = buttonCount() - 1;
}

const IVRAReminder* ConflictServiceTimelineBox::getFocusedEvent() const {
    ServiceEventButton* b = button(m_focused);
    return b != nullptr ? b->getReminder() : nullptr;
}

void ConflictServiceTimelineBox::focusButton(int index, bool focus) {
    if (ServiceEventButton* b = button(index)) b->setFocus(focus);
}

void ConflictServiceTimelineBox::setFocusedEvent(const DateTime& localTime) {
    if (m_items.empty()) return;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    int chosen = buttonCount() - 1;
    for (int i = 0; i < buttonCount(); ++i) {
        const IVRAReminder& r = *m_items[size_t(i)]->getReminder();
        const DateTime s = localOf(control, conflictShownStart(r)), e = localOf(control, conflictShownEnd(r));
        if ((s <= localTime && localTime < e) || s > localTime) {
            chosen = i;
            break;
        }
    }
    focusButton(m_focused, false);
    m_focused = chosen;
    focusButton(m_focused, true);
}

void ConflictServiceTimelineBox::setFocus(bool focus) {
    if (isCreated() && !m_items.empty()) focusButton(m_focused < 0 ? 0 : m_focused, focus);
    UIWindow::setFocus(focus);
}

bool ConflictServiceTimelineBox::scrollLeft() {
    if (m_items.empty()) return false;
    focusButton(m_focused, false);
    if (m_focused > 0) --m_focused;
    setFocus(true);
    return false;
}

bool ConflictServiceTimelineBox::scrollRight() {
    if (m_items.empty()) return false;
    focusButton(m_focused, false);
    if (m_focused < buttonCount() - 1) ++m_focused;
    setFocus(true);
    return false;
}

// ---------------------------------------------------------------------------------------------
// The rows

ConflictListTimelineBox::ConflictListTimelineBox(UIFramework& framework, SVGContext& context, AnyTimelineChannels& channels,
                                                 const ArrayOfConflictListItem& conflicts, const IVRAReminder& newReminder)
    : UIWindow(framework), m_context(context), m_channels(channels), m_conflicts(conflicts), m_newReminder(newReminder), m_control(framework.uiControlInterface()) {}

ConflictListTimelineBox::~ConflictListTimelineBox() { destroy(); }

bool ConflictListTimelineBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return false;
    return UIWindow::handleMessage(message);
}

void ConflictListTimelineBox::destroy() {
    deleteRows();
    if (isCreated()) UIWindow::destroy();
}

DateTime ConflictListTimelineBox::toLocal(const DateTime& utc) const { return localOf(m_control, utc); }

DateTime ConflictListTimelineBox::toUtc(const DateTime& local) const {
    const int offset = int(toLocal(local).cTime32()) - int(local.cTime32());
    return DateTime(unsigned(int(local.cTime32()) - offset));
}

void ConflictListTimelineBox::create(int rows, const IVRARect& rect, UIWindow* parent) {
    m_rowCount = rows < 1 ? 1 : rows;
    m_rect = rect;
    m_rowHeight = rect.height() / m_rowCount;
    updateFromResource();
    setWindowRect(rect);
    setParentWindow(parent);
    if (!isCreated()) UIWindow::create();
    // The window over every listed booking.
    bool any = false;
    unsigned earliest = 0, latest = 0;
    for (const ConflictListItem& item : m_conflicts) {
        if (item.reminder == nullptr) continue;
        const unsigned s = conflictShownStart(*item.reminder).cTime32(), e = conflictShownEnd(*item.reminder).cTime32();
        if (!any || s < earliest) earliest = s;
        if (!any || e > latest) latest = e;
        any = true;
    }
    if (!any) earliest = latest = m_newReminder.m_startTime.cTime32();
    const ConflictWindow w = conflictWindow(earliest, latest);
    m_windowStart = toLocal(DateTime(w.start));
    m_windowLength = w.end - w.start;
    const ConflictRows shown = conflictRows(m_channels.size(), m_rowCount, m_initialSelection);
    m_focusedRow = shown.focusedRow;
    makeRows(shown.firstService);
    focusNewRow();
}

IVRARect ConflictListTimelineBox::rowRect(int row) const {
    const int top = m_rect.topLeft().y + row * m_rowHeight;
    return IVRARect(m_rect.topLeft().x, top, m_rect.bottomRight().x, top + m_rowHeight);
}

ConflictServiceTimelineBox* ConflictListTimelineBox::makeRow(int row, int viewIndex) {
    std::unique_ptr<ConflictServiceTimelineBox> box(new ConflictServiceTimelineBox(m_framework, m_context, m_conflicts));
    box->setServiceHandle(m_channels.serviceHandle(viewIndex));
    box->create(row, rowRect(row), this);
    box->updateTimeWindow(m_windowStart, m_windowLength);
    box->fillEvents(box->getServiceHandle(), m_control);
    ConflictServiceTimelineBox* out = box.get();
    if (row < int(m_rows.size())) m_rows[size_t(row)] = std::move(box);
    else m_rows.push_back(std::move(box));
    return out;
}

void ConflictListTimelineBox::makeRows(int firstService) {
    deleteRows();
    m_firstService = firstService;
    const int shown = std::min(m_rowCount, m_channels.size() - firstService);
    for (int i = 0; i < shown; ++i) makeRow(i, firstService + i);
    if (m_focusedRow >= shown) m_focusedRow = shown > 0 ? shown - 1 : 0;
}

void ConflictListTimelineBox::deleteRows() { m_rows.clear(); }

ConflictServiceTimelineBox* ConflictListTimelineBox::getFocused() const {
    return m_focusedRow >= 0 && m_focusedRow < int(m_rows.size()) ? m_rows[size_t(m_focusedRow)].get() : nullptr;
}

const IVRAReminder* ConflictListTimelineBox::getFocusedEvent() const {
    ConflictServiceTimelineBox* row = getFocused();
    return row != nullptr ? row->getFocusedEvent() : nullptr;
}

void ConflictListTimelineBox::setFocusedEvent(const DateTime& utc) {
    m_focusTime = utc;
    if (ConflictServiceTimelineBox* row = getFocused()) row->setFocusedEvent(toLocal(utc));
    setFocusTime();
}

int ConflictListTimelineBox::getServiceHandle(unsigned row) const { return row < m_rows.size() ? m_rows[row]->getServiceHandle() : 0; }

DateTime ConflictListTimelineBox::getWindowStartTime() const { return m_windowStart; }
DateTime ConflictListTimelineBox::getWindowMiddleTime() const { return DateTime(m_windowStart.cTime32() + m_windowLength / 2); }
DateTime ConflictListTimelineBox::getWindowEndTime() const { return DateTime(m_windowStart.cTime32() + m_windowLength); }

// The focused booking's start; with none, now when it lies in the window, else the window's
// middle (as UTC).
void ConflictListTimelineBox::setFocusTime() {
    if (const IVRAReminder* r = getFocusedEvent()) {
        m_focusTime = conflictShownStart(*r);
        return;
    }
    DateTime now = m_control != nullptr ? m_control->getCurrentDateTime() : DateTime();
    const DateTime local = toLocal(now);
    if (local >= getWindowStartTime() && local < getWindowEndTime()) {
        m_focusTime = now;
        return;
    }
    m_focusTime = toUtc(getWindowMiddleTime());
}

void ConflictListTimelineBox::focusNewRow() {
    if (ConflictServiceTimelineBox* row = getFocused()) {
        row->setFocusedEvent(toLocal(m_focusTime));
        row->setFocus(true);
    }
    setFocusTime();
}

void ConflictListTimelineBox::scrollUp() {
    if (m_rows.empty()) return;
    if (ConflictServiceTimelineBox* old = getFocused()) old->setFocus(false);
    if (m_focusedRow > 0) {
        --m_focusedRow;
    } else if (m_firstService > 0) {
        // The rows shift down by one: a new top row for the previous service.
        if (int(m_rows.size()) >= m_rowCount) m_rows.pop_back();
        m_rows.insert(m_rows.begin(), nullptr);
        --m_firstService;
        for (size_t i = 1; i < m_rows.size(); ++i) m_rows[i]->move(rowRect(int(i)));
        makeRow(0, m_firstService);
    } else {
        // Wraps to the last services, the bottom row focused.
        makeRows(std::max(0, m_channels.size() - m_rowCount));
        m_focusedRow = int(m_rows.size()) - 1;
    }
    focusNewRow();
}

void ConflictListTimelineBox::scrollDown() {
    if (m_rows.empty()) return;
    if (ConflictServiceTimelineBox* old = getFocused()) old->setFocus(false);
    if (m_focusedRow < int(m_rows.size()) - 1) {
        ++m_focusedRow;
    } else if (m_firstService + int(m_rows.size()) < m_channels.size()) {
        m_rows.erase(m_rows.begin());
        ++m_firstService;
        for (size_t i = 0; i < m_rows.size(); ++i) m_rows[i]->move(rowRect(int(i)));
        makeRow(int(m_rows.size()), m_firstService + int(m_rows.size()));
    } else {
        makeRows(0);
        m_focusedRow = 0;
    }
    focusNewRow();
}

void ConflictListTimelineBox::scrollLeft() {
    ConflictServiceTimelineBox* row = getFocused();
    if (row == nullptr || row->isEmpty()) return;
    row->scrollLeft();
    setFocusTime();
}

void ConflictListTimelineBox::scrollRight() {
    ConflictServiceTimelineBox* row = getFocused();
    if (row == nullptr || row->isEmpty()) return;
    row->scrollRight();
    setFocusTime();
}
