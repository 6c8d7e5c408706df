// ADDialog: the "Audio Description" settings dialog (layout 54) that the configuration menu opens
// over itself. Four rows: audio description on or off, the audio-description source of the current
// service (one per language the broadcast offers, "None" without any), the preferred
// audio-description language among those permitted for the country, and the audio-description
// volume relative to the main audio (-100 to 100 in steps of 10). Each change takes effect at once;
// the relative volume is also written to persistent storage at once, the rest by the configuration
// menu when it closes. While open, "left" and "right" repeat when held; closing switches that off
// again. Results: 0 after "menu" (passed on) or "exit", 1 after "previous" or "back". UI thread
// only.
#ifndef APP_ADDIALOG_H
#define APP_ADDIALOG_H

#include "app/ConfigurationSubDialog.h"
#include "slx/av/AudioSource.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"

class ConfigurationDialog;
class UserPreferences;

class ADDialog : public ConfigurationSubDialog {
public:
    enum : int { LAYOUT = 54, TITLE_STRING = 757, ROWS = 4, VOLUME_MINIMUM = -100, VOLUME_MAXIMUM = 100 };
    enum Row { ON_OFF_ROW = 0, SOURCE_ROW, PREFERRED_LANGUAGE_ROW, RELATIVE_VOLUME_ROW };

    // Opened by the configuration menu, over it (defined in ConfigurationMenuHost.cpp).
    ADDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu);
    // Over any host of the configuration mode (owned: false, the caller keeps it).
    ADDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned = false);
    ~ADDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    // Switches the key repeat of "left" and "right" off again and destroys the widgets.
    void destroy() override;
    void cleanupAndEndDialog(int result);

    SVGSelectionBox& onOffBox() { return m_onOff; }
    SVGSelectionBox& sourceBox() { return m_sources; }
    SVGSelectionBox& preferredLanguageBox() { return m_preferredLanguages; }
    SVGSlideBar& relativeVolumeBar() { return m_volumeBar; }
    SVGTextBox& relativeVolumeText() { return m_volumeText; }
    int relativeVolume() const { return m_relativeVolume; }

protected:
    // The audio-description sources of the current service, through the control interface.
    virtual bool queryADAvailability(bool& available);
    virtual void getAvailableADSources(ArrayOfAudioSource& sources);
    virtual bool selectADSource(const Audio::Source& source);

private:
    void initialiseFields();
    void changeADState();
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onRightLeftPress(const UIKeyPressMessage& key);
    bool onMenuPress(const UIKeyPressMessage& key);
    bool onPreviousPress();
    void showRelativeVolume();

    int m_relativeVolume;
    SVGTextBox m_volumeText;
    SVGSelectionBox m_onOff;
    SVGSelectionBox m_sources;
    SVGSelectionBox m_preferredLanguages;
    SVGSlideBar m_volumeBar;
    bool m_repeatOn = false;
};

#endif
