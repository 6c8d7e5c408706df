// OutputSettingsDialog: the "Output Settings" dialog (layout 197) that the configuration menu opens
// over itself. Six rows, each a label and a control in the named rectangles of the layout: TV type,
// TV out (SCART signal), AC-3 audio, S/PDIF delay (a number entry), digital audio (PCM or
// bitstream on S/PDIF and HDMI) and HDMI resolution. "up"/"down" move both focus groups and tell
// the configuration menu which help to show; "left"/"right" change the focused row and apply it at
// once. TV type, digital audio and HDMI resolution are written to persistent storage at once; the
// S/PDIF delay is applied and written only on "select"; TV out and AC-3 are written by the
// configuration menu when it closes. A switch to a 4:3 TV forces 576p on HDMI and disables that
// row. An HDMI resolution the output refuses is neither stored nor written, and the box shows the
// output's resolution again. Every ending gives 0; "exit", "menu" and "power" are passed on to the
// level below. UI thread only.
#ifndef APP_OUTPUTSETTINGSDIALOG_H
#define APP_OUTPUTSETTINGSDIALOG_H

#include "app/ConfigurationSubDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

class ConfigurationDialog;
class DemoApp;
class UserPreferences;

class OutputSettingsDialog : public ConfigurationSubDialog {
public:
    enum : int { LAYOUT = 197, TITLE_STRING = 153, ROWS = 6 };
    // Rows in focus order (the control group's positions when every rectangle exists).
    enum Row { TV_TYPE_ROW = 0, TV_OUT_ROW, AC3_ROW, SPDIF_DELAY_ROW, DIGITAL_AUDIO_ROW, HDMI_RESOLUTION_ROW };

    // Opened by the configuration menu, over it (defined in ConfigurationMenuHost.cpp).
    OutputSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu, DemoApp& app);
    // Over any host of the configuration mode (owned: false, the caller keeps it).
    OutputSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned = false);
    ~OutputSettingsDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;
    // The TV type, TV out and AC3 boxes drawn active or inactive.
    virtual void setWidgetActiveState(bool active);

    // For tests and the screens: the controls and the focused row (-1 without controls).
    SVGSelectionBox& tvTypeBox() { return m_tvType; }
    SVGSelectionBox& tvOutBox() { return m_tvOut; }
    SVGSelectionBox& ac3Box() { return m_ac3; }
    SVGTextEntryBox& spdifDelayEntry() { return m_spdifDelay; }
    SVGSelectionBox& digitalAudioBox() { return m_digitalAudio; }
    SVGSelectionBox& hdmiResolutionBox() { return m_hdmiResolution; }

protected:
    // The largest S/PDIF delay the output takes (ms), from the control interface.
    virtual int maximumSPDIFDelay();

private:
    void updateTVType();
    void updateTVOut();
    void updateAC3mode();
    void updateSPDIFDelay();
    void updateDigitalAudio();
    void updateHDMIResolution();
    // The console line of the TV type and the HDMI output's resolution.
    void traceOutputs();
    bool onRightLeftPress(const UIKeyPressMessage& key);
    bool onSelectPress();
    bool onDigitPress(const UIKeyPressMessage& key);

    // The HDMI resolution chosen and taken by the output.
    unsigned m_chosenResolution;

    SVGSelectionBox m_tvType;
    SVGSelectionBox m_tvOut;
    SVGSelectionBox m_ac3;
    SVGTextEntryBox m_spdifDelay;
    SVGSelectionBox m_digitalAudio;
    SVGSelectionBox m_hdmiResolution;
};

#endif
