// ManualSearchServiceDialog: the scan of one terrestrial channel (layout 84
// "DialogManualSearchService.svg", title 915 "Manual channel scan"): init() starts the scan of
// that channel with this dialog as the target of the scan messages; the found services are listed
// ("foundList") and counted as FoundServicesListing says. When the scan finishes with services
// found, the service list's post-scan operations run, and the dialog ends with 1 after a 2500 ms
// pause (UI timer 2) that shows the list; without services, or when the scan fails, is aborted or
// cannot start, it ends with 0 and the statistics are all 0. "exit" and "menu" while scanning stop
// the scan (its end message then ends the dialog); the other leaving keys wait for the scan.
// Services are asked of the service list's control interface. UI thread only.
#ifndef APP_MANUALSEARCHSERVICEDIALOG_H
#define APP_MANUALSEARCHSERVICEDIALOG_H

#include "app/ChannelScanStatistics.h"
#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGBasicListBox.h"

class DemoServiceList;
class UIChannelScanMessage;
struct UITimerHandle;

class ManualSearchServiceDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 84, TITLE_STRING = 915, PAUSE_TIMER_ID = 2, PAUSE_MS = 2500 };

    ManualSearchServiceDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList, int channel);
    ~ManualSearchServiceDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onChannelScanMessage(const UIChannelScanMessage& message);

    const ChannelScanStatistics& getScanStatistics() const { return m_statistics; }
    bool isScanning() const { return m_scanning; }
    bool isPausing() const { return m_pauseTimer != nullptr; }
    int channel() const { return m_channel; }
    SVGBasicListBox& foundList() { return m_found; }

protected:
    // Starts the scan of the channel with this dialog as the target of its messages.
    virtual bool startScan();

private:
    void finish(int result);

    DemoServiceList& m_serviceList;
    int m_channel;
    bool m_scanning = false;
    ChannelScanStatistics m_statistics;
    int m_lines = 0;
    UITimerHandle* m_pauseTimer = nullptr;
    SVGBasicListBox m_found;
};

#endif
