// ManualSearchDialog: the full-screen manual terrestrial search (layout 85
// "DialogManualSearch.svg", title 915 "Manual channel scan"). The viewer types a channel number of
// the country's VHF/UHF plan ("channelSearchedNumber", two digits; a single digit counts after a
// second's wait, "program_up"/"program_down" step it); a valid channel is tuned at once on tuner
// 0, an invalid one shows the range of the plan for 5 s ("rangeWarningText"). Signal quality (as
// a word) and level (a bar) are read every second. "select" scans the channel shown in a
// ManualSearchServiceDialog, then shows its counts (TerrestrialCableScanStatisticsDialog); a scan
// that found services ends the dialog with 1, one that found none leaves it open.
// Leaving: "exit" -1, "menu" -3, "previous"/"back" -4, each tuning back to the channel in force
// when the dialog opened; "power" -2 (the key passed on, the tuner left as it is). "epg", key 588,
// "timers" and "playlist" do nothing. UI thread only; init blocks it for the 500 ms the first tune
// takes to settle.
#ifndef APP_MANUALSEARCHDIALOG_H
#define APP_MANUALSEARCHDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "porting/tuners/zaz_tuner.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

class AnyAppTuner;
class AnyTunerManager;
class DemoApp;
class DemoServiceList;
class UIKeyPressMessage;
struct UITimerHandle;

class ManualSearchDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 85,
        TITLE_STRING = 915,
        CHANNEL_LABEL_STRING = 729,
        QUALITY_LABEL_STRING = 865,
        LEVEL_LABEL_STRING = 789,
        RANGE_WARNING_STRING = 787,
        DIGIT_TIMER_ID = 0,
        RANGE_WARNING_TIMER_ID = 1,
        SIGNAL_TIMER_ID = 3,
        DIGIT_WAIT_MS = 1000,
        RANGE_WARNING_MS = 5000,
        SIGNAL_PERIOD_MS = 1000,
        SETTLE_MS = 500,
        TERRESTRIAL = 17,
        KEY_BACK = 620,
        KEY_PROGRAM_UP = 547,
        KEY_PROGRAM_DOWN = 548,
    };

    ManualSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList, AnyAppTuner& appTuner,
                       AnyTunerManager& tunerManager, DemoApp& app);
    ~ManualSearchDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    void updateHelp();
    void updateChannel();
    void updateSignalValues();
    void updateRangeWarning(bool show);
    bool isValidAddress(int channel) const;

    bool onDigit(const UIKeyPressMessage& key);
    bool onDigitTensEntryWaitTimeout();
    bool onProgramUpDown(const UIKeyPressMessage& key);
    bool onUpdateSignalStrength();
    bool onUpdateRangeWarning();
    bool onSelectKey();
    bool onExit(const UIKeyPressMessage& key);
    bool relayKeypressAndExit(const UIKeyPressMessage& key);

    // The signal quality word's string id for a quality in percent.
    static int qualityStringFor(unsigned quality);

    int channelShown() const { return m_channel; }
    int channelOnOpening() const { return m_originalChannel; }
    bool isEntryComplete() const { return m_entryComplete; }
    bool isSearching() const { return m_searching; }
    bool isRangeWarningShown() const { return m_rangeWarningShown; }
    bool isWaitingForSecondDigit() const { return m_digitTimer != nullptr; }
    int lastScanResult() const { return m_lastScanResult; }
    SVGTextEntryBox& channelNumber() { return m_number; }
    SVGTextBox& signalQuality() { return m_quality; }
    SVGProgressBar& signalStrength() { return m_strength; }
    SVGButton& rangeWarning() { return m_warning; }

protected:
    // The control interface's calls on the tuner and the plan; tests put a tuner of their own here.
    virtual bool getFirstVhfChannel(RFChannelDetails& details);
    virtual bool getLastVhfChannel(RFChannelDetails& details);
    virtual bool getFirstUhfChannel(RFChannelDetails& details);
    virtual bool getLastUhfChannel(RFChannelDetails& details);
    virtual bool getCurrentTunerChannel(RFChannelDetails& details);
    virtual bool setCurrentTunerChannel(const RFChannelDetails& details);
    virtual bool getSignalParameters(ZAZ_SignalParams& signal);
    virtual void selectTuner();
    virtual void releaseTuner();
    // Blocks the UI thread while the first tune settles.
    virtual void settle();
    // The one-channel scan and its counts; the scan dialog's result.
    virtual int runChannelScan(int channel);

private:
    void tuneTo(int channel);
    void startSignalTimer();
    void killTimer(UITimerHandle*& handle);
    void endWith(int result);

    DemoServiceList& m_serviceList;
    AnyAppTuner& m_appTuner;
    AnyTunerManager& m_tunerManager;
    DemoApp& m_app;
    bool m_entryComplete = true;
    bool m_searching = false;
    int m_firstVhf = 5, m_lastVhf = 12, m_firstUhf = 21, m_lastUhf = 69;
    bool m_hasVhf = false;
    int m_channel = 21;
    int m_originalChannel = 21;
    RFChannelDetails m_tuning;
    UITimerHandle* m_signalTimer = nullptr;
    UITimerHandle* m_warningTimer = nullptr;
    UITimerHandle* m_digitTimer = nullptr;
    int m_lastScanResult = -1;
    bool m_rangeWarningShown = false;
    SVGTextBox m_channelLabel;
    SVGTextEntryBox m_number;
    SVGTextBox m_qualityLabel;
    SVGTextBox m_quality;
    SVGTextBox m_strengthLabel;
    SVGProgressBar m_strength;
    SVGButton m_warning;
};

#endif
