/*
 * Offers the control's audio sources as an options list and passes the chosen one back. init()
 * takes a copy of the sources into m_sources and uses each one's index as its button id, so
 * handleResult() can read a result as an index into that same list.
 */
#include "app/AudioChoiceDialog.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include "utilities/QuoltTracer.h"

#include <string>

namespace {

// The choices offered and the one taken, for the console.
QuoltTracer s_tracer("app/audiochoice", false);

}  // namespace

AudioChoiceDialog::AudioChoiceDialog(UIFramework& framework, SVGContext& context, AnySubtitleAudioControl& control)
    : OptionsListDialog(framework, context, nullptr, LAYOUT, TITLE_STRING), m_control(control) {}

UString AudioChoiceDialog::labelFor(const Audio::Source& source) const {
    int id = AUDIO_STRING;
    if (source.streamType() == AudioStreamTypes::AC3) id = SURROUND_STRING;
    else if (source.streamType() == AudioStreamTypes::EAC3) id = DOLBY_PLUS_STRING;
    // Preset so that an entry still gets a text without a resource manager: language "eng" then
    // gives "Audio eng", for the surround types too.
    UString format("Audio %s");
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(id, format);
    // The string holds one "%s" for the language; any other conversion is written as it is.
    std::string pattern = format.charArray(), out;
    // In "Audio %s (Surround)" the "%s" is at 6, so the language goes between "Audio " and "
    // (Surround)".
    size_t at = pattern.find("%s");
    if (at == std::string::npos) out = pattern;
    else out = pattern.substr(0, at) + source.language().charArray() + pattern.substr(at + 2);
    return UString(out.c_str());
}

void AudioChoiceDialog::init() {
    OptionsListDialog::init();
    m_sources.clear();
    m_control.getAvailableAudioSources(m_sources);
    int focus = 0;
    std::string offered;
    for (unsigned i = 0; i < m_sources.size(); ++i) {
        UString label = labelFor(m_sources[i]);
        addButton(int(i), label);
        offered += std::string(i > 0 ? ", " : "") + label.charArray();
        // Without a selected source the focus stays on entry 0; with several the last one wins.
        if (m_sources[i].selected) focus = int(i);
    }
    setFocusedIndex(focus);
    trace_output(&s_tracer, 3, 1, 0, trace_string("offers %s; focus on %d\n", offered.c_str(), focus));
}

void AudioChoiceDialog::handleResult(unsigned int result) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("result %d\n", int(result)));
    // Compared unsigned, so a negative result is as far out of range as one past the end; neither
    // selects anything.
    if (result < m_sources.size()) m_control.selectAudioSource(m_sources[result]);
}
