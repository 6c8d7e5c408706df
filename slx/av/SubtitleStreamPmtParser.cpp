/*
 * Turns the subtitling descriptors of a PMT into store records, and runs a selector over such a
 * store to settle on one PID and language.
 */
#include "slx/av/SubtitleStreamPmtParser.h"

#include "slx/tables/PMT.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/subtitlestreampmtparser", false);

void SubtitleStreamPmtParser::parse(const PMT& pmt) {
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (it.streamType() != 6) continue;
        SubtitlingDescriptor descriptor = it.subtitlingDescriptor();
        // A zero length is treated as no subtitling descriptor on this stream.
        if (descriptor.length() == 0) continue;
        for (unsigned i = 0; i < descriptor.numberOfLanguages(); ++i) {
            LanguageCode language = descriptor.langCode(i);
            language.normalise();
            unsigned type = descriptor.subtitlingType(i);
            // Type 0x23 gives content 2 and display ratio 3; type 0x13 gives content 1 with the
            // same ratio.
            int content = type >= 0x20 && type <= 0x24 ? 2 : 1;
            m_store.updateAvailableDVBLanguages(it.pid(), language, descriptor.compositionPageId(i),
                                                descriptor.ancillaryPageId(i), content, int(type & 0x0F));
        }
    }
}

// The PID and language are read as the wanted stream and overwritten with the chosen one, which
// may differ when the selector falls back to its default.
SubtitleStreamStore::const_iterator SubtitleComponentSelector::select(unsigned& pid, LanguageCode& language,
                                                                      const SubtitleStreamStore& store) const {
    if (store.size() == 0) return store.end();
    SubtitleStreamStore::const_iterator chosen = m_selector.selectStream(pid, language, store.begin(), store.end());
    if (chosen != store.end()) {
        pid = chosen->pid;
        language = chosen->language;
    }
    return chosen;
}
