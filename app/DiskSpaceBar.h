// DiskSpaceBar: the gauge at the foot of the recordings lists (layout 203 "DiskSpaceBar.svg"):
// the share of the recording drive taken by recordings, the share the one-off timers will still
// need (the reminders' estimates, 500 kB/s) with the selected timer's band highlighted, and the
// text "Used:<n> MB", "Reserved:<n> MB", "Free:<n> MB" (29 blanks between). Capacity and free
// space are the helper's streaming partition figures less the time-shift reserve.
//
// A drive that gives no statistics, a capacity below 1 MiB after the reserve and free space
// below the reserve show no statistics (the figures keep what they were and nothing is drawn
// anew). All figures are computed in 64 bits.
//
// UI thread only.
#ifndef APP_DISKSPACEBAR_H
#define APP_DISKSPACEBAR_H

#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "utilities/UString.h"

#include <string>
#include <vector>

class AnyDvrHelper;
class AnyPresentationHelper;
class IVRAReminderManager;

class DiskSpaceBar : public SVGWindow {
public:
    enum DiskSpaceHighlightMode { HIGHLIGHT_RECORDING = 0, HIGHLIGHT_TIMER = 1 };
    enum : int { LAYOUT = 203, USED_STRING = 79, RESERVED_STRING = 254, FREE_STRING = 1045, SEPARATOR_BLANKS = 29 };

    // The figures of one computation: shares in thousandths of the capacity.
    struct Figures {
        unsigned totalMb = 0;
        unsigned usedMb = 0;
        unsigned reservedMb = 0;
        int usedShare = 0;
        int reservedShare = 0;
        int bandStart = 0;
        int bandEnd = 0;
        bool beyondFree = false;
    };
    // One reminder as the bar counts it.
    struct Timer {
        bool counted = true;
        unsigned estimateKb = 0;
    };
    // The figures for a capacity and free space (KiB, the reserve already taken off), the
    // timers by index and the highlighted one (-1 none); false when there are none to show.
    static bool calculate(unsigned long long capacityKb, unsigned long long freeKb, const std::vector<Timer>& timers, int highlightedTimer,
                          bool noRecordings, Figures& figures);
    // Capacity and free space less the reserve; false when they give no statistics.
    static bool lessReserve(unsigned sizeKb, unsigned freeKb, unsigned reserveKb, unsigned long long& capacity, unsigned long long& free);
    static std::string usageText(const Figures& figures, const std::string& used, const std::string& reserved, const std::string& free);

    DiskSpaceBar(UIFramework& framework, SVGContext& context, AnyDvrHelper& helper, IVRAReminderManager* reminders, AnyPresentationHelper* presentation);
    ~DiskSpaceBar() override;

    bool handleMessage(const UIAnyMessage& message) override { return UIWindow::handleMessage(message); }
    void destroy() override;
    void create(int id, const IVRARect& rect, UIWindow* parent);
    // Computes (with the no-recordings flag) and draws; false without statistics.
    bool refresh(bool noRecordings);
    void setIndex(DiskSpaceHighlightMode mode, int index);
    // Reads the drive's figures again (after a recording went).
    void updateCachedDiskStatistics();
    bool isReservedItemBeyondFreeSpace() const { return m_figures.beyondFree; }
    UString getDiskSpaceUsageText() const { return m_text; }
    const Figures& figures() const { return m_figures; }

private:
    bool calculatePercentages(bool noRecordings);
    void draw();

    SVGSurface m_background;
    SVGSurface m_bar;
    AnyDvrHelper& m_helper;
    IVRAReminderManager* m_reminders;
    AnyPresentationHelper* m_presentation;
    unsigned long long m_capacityKb = 0;
    unsigned long long m_freeKb = 0;
    bool m_statistics = false;
    Figures m_figures;
    int m_recordingIndex = -1;
    int m_timerIndex = -1;
    UString m_text;
};

#endif
