// ScanStatisticsDialog: the full-screen counts of a channel search, shown after each automatic or
// manual search until the viewer presses "select" (result 1): "Total services" (television and
// radio together), "TV services" and "Radio services", each a label with its number on a button
// that never takes the focus; the help bar shows "Finish" on the OK key. "epg", "timers" and
// "playlist" are ignored; every other key is the full-screen dialog's (the leaving keys end it
// with 0). The dialog keeps a reference to the caller's record, which must outlive it.
// TerrestrialCableScanStatisticsDialog is the form that is shown. UI thread only.
#ifndef APP_SCANSTATISTICSDIALOG_H
#define APP_SCANSTATISTICSDIALOG_H

#include "app/ChannelScanStatistics.h"
#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGTextBox.h"

class ScanStatisticsDialog : public SVGFullScreenDialog {
public:
    enum : int {
        TITLE_STRING = 1084,
        TOTAL_SERVICES_STRING = 1177,
        TV_SERVICES_STRING = 813,
        RADIO_SERVICES_STRING = 993,
        FINISH_STRING = 449,
        OK_IMAGE = 24,
        EMPTY_STRING = 395
    };

    ScanStatisticsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, const ChannelScanStatistics& statistics,
                         int layout);
    ~ScanStatisticsDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // Makes the labels and their (empty) value buttons.
    virtual void drawScreen();
    // Writes the counters on the value buttons.
    virtual void initialiseFields();
    void updateHelp();
    bool onSelectPress();
    bool onIgnoreKey() { return true; }

    SVGButton& totalServices() { return m_values[0]; }
    SVGButton& tvServices() { return m_values[1]; }
    SVGButton& radioServices() { return m_values[2]; }

protected:
    // A one-line label that never scrolls nor takes the focus, and a value button without focus.
    void makeLabel(SVGTextBox& label, const char* name, int id, int textId);
    void makeValue(SVGButton& button, const char* name, int id);
    static void showCount(SVGButton& button, int count);

    const ChannelScanStatistics& m_statistics;

private:
    SVGTextBox m_labels[3];
    SVGButton m_values[3];
};

// The form with the number of channels scanned above the service counts (layout 107
// "DialogTerrestrialCableScanStatistics.svg").
class TerrestrialCableScanStatisticsDialog : public ScanStatisticsDialog {
public:
    enum : int { LAYOUT = 107, CHANNELS_SCANNED_STRING = 1154 };

    TerrestrialCableScanStatisticsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                         const ChannelScanStatistics& statistics);
    ~TerrestrialCableScanStatisticsDialog() override;

    void drawScreen() override;
    void initialiseFields() override;
    void destroy() override;

    SVGButton& channelsScanned() { return m_channelsValue; }

private:
    SVGTextBox m_channelsLabel;
    SVGButton m_channelsValue;
};

#endif
