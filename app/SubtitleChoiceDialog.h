// SubtitleChoiceDialog: the subtitle choice opened by the "subtitle" key (558), an options list on
// layout 105 "DialogSubtitle.svg" titled "Subtitle" (758): "Off" (613) first, then one entry per
// subtitle source of the current service (its language, " (teletext)" for teletext subtitles and
// " (HoH)" for hard-of-hearing ones). The focus starts on the selected source, else on "Off".
// Choosing "Off" switches subtitles off, a source selects it and switches them on; leaving
// changes nothing. Run with doMenu(). UI thread only.
#ifndef APP_SUBTITLECHOICEDIALOG_H
#define APP_SUBTITLECHOICEDIALOG_H

#include "app/AnySubtitleAudioControl.h"
#include "app/OptionsListDialog.h"

class SubtitleChoiceDialog : public OptionsListDialog {
public:
    enum : int { LAYOUT = 105, TITLE_STRING = 758, OFF_STRING = 613, OFF_ID = 1000, KEY = 558 };

    SubtitleChoiceDialog(UIFramework& framework, SVGContext& context, AnySubtitleAudioControl& control);
    void init() override;
    void handleResult(unsigned int result) override;

private:
    AnySubtitleAudioControl& m_control;
    ArrayOfSubtitleSource m_sources;
};

#endif
