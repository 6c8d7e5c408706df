// TerrestrialAutoSearchDialog: the automatic terrestrial channel search on the search screen of
// AutoSearchDialog. init() reads the country's frequency plan (VHF and UHF channel bounds), asks
// the tuner manager to stop a time-shift recording and waits for it on a 50 ms UI timer (id 10);
// then it installs itself as the service list's target region selector, marks the application as
// scanning and starts the scan of the whole VHF/UHF plan with itself as the target of the scan
// messages.
//
// Scan messages: a channel started shows "Scanning VHF channel: N" (within the plan's VHF band)
// or "Scanning UHF channel: N"; a channel finished counts a scanned channel and moves the progress
// to finished x 100 / channels of the plan (a plan of no channels leaves it where it is); both
// list and count the services found (FoundServicesListing). The scan finished runs the post-scan
// operations, shows "Scan complete." at 100 % and ends with 1; a failed or aborted scan clears the
// statistics and ends with 0, or with -1 when the viewer cancelled it with "power". Either way the
// selector is removed and the application is no longer scanning. getScanStatistics() gives the
// counts afterwards. UI thread only.
#ifndef APP_TERRESTRIALAUTOSEARCHDIALOG_H
#define APP_TERRESTRIALAUTOSEARCHDIALOG_H

#include "app/AutoSearchDialog.h"
#include "app/ChannelScanStatistics.h"
#include "app/servicelistviews/TargetRegionSelector.h"

class AnyTunerManager;
class DemoApp;
class UITimerMessage;

class TerrestrialAutoSearchDialog : public AutoSearchDialog, public TargetRegionSelector {
public:
    enum : int {
        FOUND_BATCH = 40,
        INITIALISATION_TIMER_ID = 10,
        INITIALISATION_PERIOD_MS = 50,
        TERRESTRIAL_NETWORK = 17,
        SCAN_COMPLETE_STRING = 935,
        VHF_CHANNEL_STRING = 527,
        UHF_CHANNEL_STRING = 889
    };

    TerrestrialAutoSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList,
                                AnyTunerManager& tunerManager, DemoApp& app);
    ~TerrestrialAutoSearchDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onInitialisationTimer(const UITimerMessage& message);
    bool onChannelScanMessage(const UIChannelScanMessage& message) override;

    const ChannelScanStatistics& getScanStatistics() const { return m_statistics; }
    // TargetRegionSelector: asks the viewer while the list renumbers after the scan.
    bool getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) override;

    bool hasVhfBand() const { return m_hasVhf; }
    int firstVhfChannel() const { return m_vhfFirst; }
    int lastVhfChannel() const { return m_vhfLast; }
    int firstUhfChannel() const { return m_uhfFirst; }
    int lastUhfChannel() const { return m_uhfLast; }
    int channelsFinished() const { return m_channelsFinished; }
    bool isWaitingForTimeshiftStop() const { return m_waiting; }

protected:
    // Starts the scan of the country's whole plan with this dialog as the messages' target.
    virtual bool startScan();
    // The number of channels of the plan (the control interface's).
    virtual int numberOfPlanChannels();
    // Reads the VHF and UHF bounds of the country's plan; an entry the plan lacks keeps its default.
    virtual void readFrequencyPlan();

    int m_vhfFirst = 5;
    int m_vhfLast = 12;
    bool m_hasVhf = false;
    int m_uhfFirst = 21;
    int m_uhfLast = 68;

private:
    void endScan(int result);
    void listServices(const UIChannelScanMessage& message);

    AnyTunerManager& m_tunerManager;
    DemoApp& m_app;
    int m_channelsFinished = 0;
    bool m_waiting = false;
    bool m_selectorInstalled = false;
    ChannelScanStatistics m_statistics;
};

#endif
