// AudioChoiceDialog: the sound choice opened by the "audio" key (551), an options list on layout
// 60 "DialogAudio.svg" titled "Audio" (53) with one entry per audio source of the current service:
// "Audio %s" (224) with its language, "Audio %s (Surround)" (57) for AC-3 and "Audio %s (Dolby
// D+)" (152) for E-AC-3. The focus starts on the selected source; choosing an entry selects it,
// leaving changes nothing. Run with doMenu(). UI thread only.
#ifndef APP_AUDIOCHOICEDIALOG_H
#define APP_AUDIOCHOICEDIALOG_H

#include "app/AnySubtitleAudioControl.h"
#include "app/OptionsListDialog.h"

class AudioChoiceDialog : public OptionsListDialog {
public:
    enum : int { LAYOUT = 60, TITLE_STRING = 53, AUDIO_STRING = 224, SURROUND_STRING = 57, DOLBY_PLUS_STRING = 152, KEY = 551 };

    AudioChoiceDialog(UIFramework& framework, SVGContext& context, AnySubtitleAudioControl& control);
    void init() override;
    void handleResult(unsigned int result) override;
    // The entry's text for a source.
    UString labelFor(const Audio::Source& source) const;

private:
    AnySubtitleAudioControl& m_control;
    ArrayOfAudioSource m_sources;
};

#endif
