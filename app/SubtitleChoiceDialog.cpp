#include "app/SubtitleChoiceDialog.h"

#include <string>

SubtitleChoiceDialog::SubtitleChoiceDialog(UIFramework& framework, SVGContext& context, AnySubtitleAudioControl& control)
    : OptionsListDialog(framework, context, nullptr, LAYOUT, TITLE_STRING), m_control(control) {}

void SubtitleChoiceDialog::init() {
    OptionsListDialog::init();
    m_sources.clear();
    m_control.getAvailableSubtitleSources(m_sources);
    addButton(OFF_ID, OFF_STRING);
    int focus = 0;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        const SubtitleSource& s = m_sources[i];
        std::string label = s.language.charArray();
        if (s.teletext) label += " (teletext)";
        if (s.hardOfHearing) label += " (HoH)";
        addButton(int(i), UString(label.c_str()));
        if (s.selected) focus = int(i) + 1;
    }
    setFocusedIndex(focus);
}

void SubtitleChoiceDialog::handleResult(unsigned int result) {
    if (result == unsigned(OFF_ID)) m_control.hideSubtitles();
    else if (result < m_sources.size()) m_control.showSubtitles(m_sources[result]);
}
