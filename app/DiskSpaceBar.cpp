/*
 * Computes and paints a disk usage gauge. create() and refresh() lead to calculatePercentages(),
 * which reads the drive through the helper, turns the reminders into a list of timers, lets
 * calculate() fill m_figures and usageText() build the text. draw() then paints from m_figures and
 * m_timerIndex alone. A failed computation leaves the last figures and text standing and skips the
 * drawing. setIndex() just notes the selection, so a refresh() must follow before the highlight
 * moves.
 */
#include "app/DiskSpaceBar.h"

#include "app/AnyDvrHelper.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/diskspacebar", false);

// Either bit is enough to match: booking flags 0x20 alone leave a reminder out of the sum, while
// 0x60 keeps it because kFirstOccurrence is set too.
const uint32_t kSeriesInstance = 0x10 | 0x20;
const uint32_t kFirstOccurrence = 0x40;

}  // namespace

// The comparisons come before the subtractions because the operands are unsigned and would wrap
// below zero. The reserve comes off both numbers, so the used space between them stays the same:
// size 1000000, free 300000 and reserve 200000 give 800000 and 100000, still 700000 used.
bool DiskSpaceBar::lessReserve(unsigned sizeKb, unsigned freeKb, unsigned reserveKb, unsigned long long& capacity, unsigned long long& free) {
    capacity = 0;
    free = 0;
    // Free space below the reserve, or less than a MiB left after it, gives no figures to show.
    if (sizeKb < reserveKb || freeKb < reserveKb) return false;
    capacity = sizeKb - reserveKb;
    free = freeKb - reserveKb;
    return capacity >= 1024;
}

// Returns false before it writes to figures, so the caller's earlier values survive. Example:
// capacity 1024000 and free 409600 give total 1000 and used 600; timers of 102400 and 307200 add
// 100 and 300, so the second one's band runs from 100 to 400 thousandths.
bool DiskSpaceBar::calculate(unsigned long long capacityKb, unsigned long long freeKb, const std::vector<Timer>& timers, int highlightedTimer,
                             bool noRecordings, Figures& figures) {
    const unsigned long long total = capacityKb / 1024;
    if (total == 0 || freeKb > capacityKb) return false;
    unsigned long long reserved = 0;
    for (int i = 0; i < int(timers.size()); ++i) {
        if (!timers[i].counted) continue;
        // The running sum before and after this timer's own estimate gives the two ends of its
        // band.
        if (i == highlightedTimer) figures.bandStart = int(reserved * 1000 / total);
        reserved += timers[i].estimateKb / 1024;
        if (i == highlightedTimer) figures.bandEnd = int(reserved * 1000 / total);
    }
    const unsigned long long used = (capacityKb - freeKb) / 1024;
    figures.totalMb = unsigned(total);
    figures.usedMb = unsigned(used);
    figures.reservedMb = unsigned(reserved);
    // noRecordings empties the used share of the gauge only; usedMb, and with it the text, keeps
    // the real number.
    figures.usedShare = noRecordings ? 0 : int(used * 1000 / total);
    figures.reservedShare = int(reserved * 1000 / total);
    // A band that ends exactly at the capacity still fits: 400 + 600 is not above 1000, 401 + 600
    // is.
    figures.beyondFree = figures.bandEnd + figures.usedShare > 1000;
    return true;
}

std::string DiskSpaceBar::usageText(const Figures& figures, const std::string& used, const std::string& reserved, const std::string& free) {
    // Signed 64-bit arithmetic lets an overbooked drive go below zero, which is then shown as 0:
    // total 1000, used 600 and reserved 500 give -100.
    const long long left = static_cast<long long>(figures.totalMb) - figures.usedMb - figures.reservedMb;
    const std::string blanks(SEPARATOR_BLANKS, ' ');
    return used + std::to_string(figures.usedMb) + " MB" + blanks + reserved + std::to_string(figures.reservedMb) + " MB" + blanks + free +
           std::to_string(left < 0 ? 0 : left) + " MB";
}

DiskSpaceBar::DiskSpaceBar(UIFramework& framework, SVGContext& context, AnyDvrHelper& helper, IVRAReminderManager* reminders,
                           AnyPresentationHelper* presentation)
    : SVGWindow(framework, context),
      m_background(context.getPaletteModel()),
      m_bar(context.getPaletteModel()),
      m_helper(helper),
      m_reminders(reminders),
      m_presentation(presentation) {
    resetCachedXML();
    // All four widget states share one layout, so a change of state does not change which
    // rectangles draw() finds.
    for (int state = 0; state < 4; ++state) setSVGName(WIDGET_STATE(state), LAYOUT);
    setFocus(true);
}

DiskSpaceBar::~DiskSpaceBar() {
    if (isCreated()) destroy();
}

// May be called again on a created bar: it then moves the window and draws anew, but keeps its two
// surfaces.
void DiskSpaceBar::create(int id, const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) {
        m_background.setUISurface(createSurface(moved, true, false));
        m_bar.setUISurface(createSurface(moved, true, false));
        UIWindow::create();
    }
    if (calculatePercentages(false)) draw();
}

void DiskSpaceBar::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_bar.setCleanUISurface();
}

bool DiskSpaceBar::refresh(bool noRecordings) {
    const bool shown = calculatePercentages(noRecordings);
    if (shown && isCreated()) draw();
    return shown;
}

// At most one of the two indices is set; -1 means no selection and makes draw() leave out the
// highlight.
void DiskSpaceBar::setIndex(DiskSpaceHighlightMode mode, int index) {
    if (mode == HIGHLIGHT_RECORDING) {
        m_recordingIndex = index;
        m_timerIndex = -1;
    } else if (mode == HIGHLIGHT_TIMER) {
        m_timerIndex = index;
        m_recordingIndex = -1;
    }
}

void DiskSpaceBar::updateCachedDiskStatistics() {
    unsigned size = 0, free = 0;
    const bool read = m_helper.getStreamingDiskSpace(size, free);
    const unsigned reserve = m_helper.estimateTimeshiftSpace();
    // The && keeps lessReserve() from working on figures of a failed read; m_capacityKb and
    // m_freeKb then keep their values and m_statistics alone tells that they do not count.
    m_statistics = read && lessReserve(size, free, reserve, m_capacityKb, m_freeKb);
    if (read) trace_output(&s_tracer, 3, 1, 0, trace_string("drive %u kB, free %u kB, reserve %u kB\n", size, free, reserve));
}

bool DiskSpaceBar::calculatePercentages(bool noRecordings) {
    updateCachedDiskStatistics();
    if (!m_statistics) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("the drive gives no statistics to show\n"));
        return false;
    }
    std::vector<Timer> timers;
    const int count = m_reminders != nullptr ? m_reminders->queryTotal() : 0;
    for (int i = 0; i < count; ++i) {
        IVRAReminder reminder;
        Timer timer;
        if (!m_reminders->getReminderByIndex(i, reminder) || reminder.m_repeatFrequency != 0 ||
            ((reminder.m_bookingFlags & kSeriesInstance) != 0 && (reminder.m_bookingFlags & kFirstOccurrence) == 0) ||
            (m_presentation != nullptr && !m_presentation->isReminderVisible(reminder.m_reminderId))) {
            // A reminder that is left out still takes its place in the list, so that positions
            // match the reminder manager's indices and m_timerIndex finds the right timer.
            timer.counted = false;
        } else {
            timer.estimateKb = m_helper.estimateSpaceRequiredToComplete(reminder);
        }
        timers.push_back(timer);
    }
    if (!calculate(m_capacityKb, m_freeKb, timers, m_timerIndex, noRecordings, m_figures)) return false;
    UString used, reserved, free;
    // Without a resource manager the labels stay empty and the text shows the numbers alone.
    if (UIResourceManager* resources = m_framework.resourceManager()) {
        resources->lookupString(USED_STRING, used);
        resources->lookupString(RESERVED_STRING, reserved);
        resources->lookupString(FREE_STRING, free);
    }
    auto text = [](const UString& s) { return std::string(s.isEmpty() ? "" : s.charArray()); };
    m_text = UString(usageText(m_figures, text(used), text(reserved), text(free)).c_str());
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("total %u MB used %u reserved %u: shares %d and %d of 1000\n", m_figures.totalMb, m_figures.usedMb, m_figures.reservedMb,
                              m_figures.usedShare, m_figures.reservedShare));
    return true;
}

// Shares become pixels of the window's width. With 400 pixels, a used share of 600 ends at 240,
// and a band from 100 to 400 is drawn from 280 to 400, since reserved space starts where the
// recordings end.
void DiskSpaceBar::draw() {
    SVGContainer* layout = currentLayout();
    const IVRARect window = getWindowRect();
    const int w = window.width(), h = window.height();
    m_background.resizeUISurface(window);
    m_background.clearUISurface();
    m_bar.resizeUISurface(window);
    m_bar.clearUISurface();
    // Both surfaces are cleared before this test, so a missing layout gives an empty bar and not
    // an outdated one.
    if (layout == nullptr) return;
    RectangleContainer rects;
    m_context.getSVGRenderer()->getNamedRectanglesOfGroup(layout, UString("gDiskSpaceBar"), rects, nullptr);
    const RectangleDescription* recording = rects.getRectangle(UString("recording"));
    const RectangleDescription* reminder = rects.getRectangle(UString("reminder"));
    const RectangleDescription* highlight = rects.getRectangle(UString("reminderHighlight"));
    // The track: the reminder band's outline colour over the panel's dark fill.
    if (reminder != nullptr) m_background.drawRectangle(2, reminder->strokeColour, rgba_drawing_colour{14, 24, 40, 255}, 0, 0, w, h);
    const int recordingEnd = int(static_cast<long long>(w) * m_figures.usedShare / 1000);
    if (recording != nullptr && recordingEnd > 0) m_bar.drawRectangle(1, recording->strokeColour, recording->fillColour, 0, 0, recordingEnd, h);
    const int reservedWidth = int(static_cast<long long>(w) * m_figures.reservedShare / 1000);
    if (reminder != nullptr && reservedWidth > 0) m_bar.drawRectangle(1, reminder->strokeColour, reminder->fillColour, recordingEnd, 0, reservedWidth, h);
    if (highlight != nullptr && m_timerIndex != -1) {
        const int from = recordingEnd + int(static_cast<long long>(w) * m_figures.bandStart / 1000);
        const int to = recordingEnd + int(static_cast<long long>(w) * m_figures.bandEnd / 1000);
        // A band that rounds to no width still gets one pixel, so the selected timer stays
        // visible.
        m_bar.drawRectangle(1, highlight->strokeColour, highlight->fillColour, from, 0, to - from < 1 ? 1 : to - from, h);
    }
}
