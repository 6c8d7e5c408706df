/*
 * Turns the sources reported by the subtitle control into buttons and hands the chosen one back to
 * it. Each source's button id is its index in m_sources, so the array filled by init() must stay
 * unchanged until handleResult() has used it.
 */
#include "app/SubtitleChoiceDialog.h"

#include "utilities/QuoltTracer.h"

#include <string>

namespace {

// The choices offered and the one taken, for the console.
QuoltTracer s_tracer("app/subtitlechoice", false);

}  // namespace

SubtitleChoiceDialog::SubtitleChoiceDialog(UIFramework& framework, SVGContext& context, AnySubtitleAudioControl& control)
    : OptionsListDialog(framework, context, nullptr, LAYOUT, TITLE_STRING), m_control(control) {}

void SubtitleChoiceDialog::init() {
    OptionsListDialog::init();
    m_sources.clear();
    m_control.getAvailableSubtitleSources(m_sources);
    addButton(OFF_ID, OFF_STRING);
    int focus = 0;
    std::string offered;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        const SubtitleSource& s = m_sources[i];
        std::string label = s.language.charArray();
        if (s.teletext) label += " (teletext)";
        if (s.hardOfHearing) label += " (HoH)";
        addButton(int(i), UString(label.c_str()));
        offered += ", " + label;
        // "Off" takes position 0, so source 2 sits at position 3. If several sources are marked
        // selected, the last one wins.
        if (s.selected) focus = int(i) + 1;
    }
    setFocusedIndex(focus);
    trace_output(&s_tracer, 3, 1, 0, trace_string("offers off%s; focus on %d\n", offered.c_str(), focus));
}

void SubtitleChoiceDialog::handleResult(unsigned int result) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("result %d\n", int(result)));
    if (result == unsigned(OFF_ID)) m_control.hideSubtitles();
    else if (result < m_sources.size()) m_control.showSubtitles(m_sources[result]);
}
