/*
 * Fills a DvrStream with the PID, type and, for subtitles, the page details of the PMT stream that
 * best answers a requested service component. Video, audio and subtitles first try to match the
 * component against the PMT, then fall back: video to the first usable stream, audio to the
 * selector's choice, subtitles to the user's preferences. Audio description starts from the main
 * audio choice and looks for a commentary stream in the same language. The PMT and the selection
 * context are only read, and a false result means that nothing suitable was found.
 */
#include "dvr/DvrDefaultComponentMapping.h"

#include "dvr/DvrStreamTypes.h"
#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/tables/PMT.h"
#include "slx/tables/ServiceComponentPmtMatcher.h"

#include <cstring>
#include <vector>

namespace {

// The main audio stream the selection rules choose; null when the PMT has none.
const Audio::Stream* chooseAudio(const AudioStreamStore& store, const PMT& pmt, const ServiceComponent& component,
                                 const AnyStreamSelectionContext& context, ServiceComponent& matched, bool& isMatched) {
    isMatched = ServiceComponentPmtMatcher().matchComponent(pmt, component, matched);
    AudioSelector preferences = context.getAudioSelector();
    AudioComponentSelector selector(preferences);
    selector.setSource(context.getSelectedAudioSource());
    // Without a match the selector gets no PID, a default language and true as its last argument,
    // so the choice rests on the preferences, the audio source and the store.
    unsigned pid = isMatched ? matched.pid : static_cast<unsigned>(AUDIO_NO_PID);
    LanguageCode language = isMatched ? matched.language : LanguageCode();
    const Audio::Stream* chosen = selector.select(pid, language, store, !isMatched);
    // The selector reports "nothing found" as the store's end; turning that into null lets callers
    // test the result without the store.
    return chosen == store.end() ? nullptr : chosen;
}

// Code and audio type must agree within one entry: English in one entry and a commentary type in
// another do not count.
bool hasLanguage(const Audio::Iso639::VectorOfLanguage& languages, const LanguageCode& code, unsigned audioType) {
    for (const Audio::Iso639::Language& l : languages) {
        if (l.code == code && static_cast<unsigned>(l.audioType) == audioType) return true;
    }
    return false;
}

// One subtitle service offered by the PMT.
struct SubtitleRecord {
    unsigned pid;
    LanguageCode language;
    bool hardOfHearing;
    // 0 for teletext, and for DVB types whose low digit is above 4.
    int displayRatio;
    int kind;
    unsigned first;   // DVB: composition page; teletext: magazine
    unsigned second;  // DVB: ancillary page; teletext: page
};

std::vector<SubtitleRecord> subtitlesOf(const PMT& pmt) {
    std::vector<SubtitleRecord> records;
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        // A stream can carry several descriptors of the same tag, so the index runs until a null
        // descriptor comes back.
        for (unsigned d = 0;; ++d) {
            Descriptor raw = it.getDescriptor(SubtitlingDescriptor::TAG, d);
            if (raw.isNull()) break;
            SubtitlingDescriptor sub(raw);
            for (unsigned n = 0; n < sub.numberOfLanguages(); ++n) {
                unsigned type = sub.subtitlingType(n);
                // The high digit of the DVB type separates normal (0x1_) from hard of hearing
                // (0x2_), and the low digit gives the display ratio. Type 0x23 yields hard of
                // hearing with ratio 3; type 0x15 yields normal with ratio 0.
                bool normal = type >= 0x10 && type <= 0x15;
                bool hoh = type >= 0x20 && type <= 0x25;
                if (!normal && !hoh) continue;
                int ratio = static_cast<int>(type & 0x0F);
                records.push_back({it.pid(), sub.langCode(n), hoh, ratio <= 4 ? ratio : 0, DvrStream::DVB_SUBTITLES,
                                   sub.compositionPageId(n), sub.ancillaryPageId(n)});
            }
        }
        for (unsigned d = 0;; ++d) {
            Descriptor raw = it.getDescriptor(TeletextDescriptor::TAG, d);
            if (raw.isNull()) break;
            TeletextDescriptor ttx(raw);
            for (unsigned n = 0; n < ttx.numberOfLanguages(); ++n) {
                unsigned type = ttx.teletextType(n);
                // Teletext type 2 is a subtitle page and 5 a subtitle page for the hearing
                // impaired; other types, such as the initial page, are not subtitles.
                if (type != 2 && type != 5) continue;
                records.push_back({it.pid(), ttx.langCode(n), type == 5, 0, DvrStream::TELETEXT_SUBTITLES, ttx.magazineNumber(n),
                                   ttx.pageNumber(n)});
            }
        }
    }
    return records;
}

}  // namespace

bool DvrDefaultComponentMapping::map(const ServiceComponent& component, DvrStream& stream) const {
    switch (static_cast<unsigned>(component.type)) {
    case ServiceComponent::AUDIO: return mapAudio(component, stream);
    case ServiceComponent::VIDEO: return mapVideo(component, stream);
    case ServiceComponent::SUBTITLE: return mapSubtitles(component, stream);
    case AUDIO_DESCRIPTION: return mapAudioDescription(stream);
    default: return false;
    }
}

bool DvrDefaultComponentMapping::mapVideo(const ServiceComponent& component, DvrStream& stream) const {
    ServiceComponent matched;
    if (ServiceComponentPmtMatcher().matchComponent(m_pmt, component, matched)) {
        // A match without a PID fails at once; the search for the first video stream runs only
        // when nothing matched.
        if (matched.pid == ServiceComponent::NO_PID) return false;
        stream.pid = static_cast<int>(matched.pid);
        // A matched coding other than MPEG or H.264 still returns true, with type NONE, whereas
        // the fallback below skips streams of type NONE.
        stream.type = matched.coding == ServiceComponent::CODING_MPEG   ? DvrStreamTypes::MPEG2_VIDEO
                      : matched.coding == ServiceComponent::CODING_H264 ? DvrStreamTypes::H264_VIDEO
                                                                        : DvrStreamTypes::NONE;
        return true;
    }
    // The first video stream of the PMT.
    for (PMTSubtableConstIterator it = m_pmt.begin(); it != m_pmt.end(); ++it) {
        DOREVO_StreamType type = mapISOVideoStreamTypeToDvrStreamType(it.streamType());
        if (type == DvrStreamTypes::NONE || it.pid() == ServiceComponent::NO_PID) continue;
        stream.pid = static_cast<int>(it.pid());
        stream.type = type;
        return true;
    }
    return false;
}

bool DvrDefaultComponentMapping::mapAudio(const ServiceComponent& component, DvrStream& stream) const {
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(m_pmt);
    ServiceComponent matched;
    bool isMatched = false;
    const Audio::Stream* chosen = chooseAudio(store, m_pmt, component, m_context, matched, isMatched);
    if (chosen != nullptr) {
        stream.pid = static_cast<int>(chosen->pid);
        stream.type = DvrStreamTypes::fromAudioStreamType(chosen->type);
    } else if (isMatched) {
        // The component matched but the selector chose nothing, so the matched PID is used and
        // MPEG audio is assumed.
        stream.pid = static_cast<int>(matched.pid);
        stream.type = DvrStreamTypes::MPEG_AUDIO;
    } else {
        return false;
    }
    // The stream has already been written here, so a false result can leave its PID and type
    // changed.
    return stream.pid != static_cast<int>(ServiceComponent::NO_PID);
}

bool DvrDefaultComponentMapping::mapAudioDescription(DvrStream& stream) const {
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(m_pmt);
    // A request naming no PID and a default language, so that chooseAudio finds the main audio the
    // description has to accompany.
    ServiceComponent request(0, ServiceComponent::AUDIO, ServiceComponent::NOT_WANTED, ServiceComponent::NO_PID, 0, LanguageCode());
    ServiceComponent matched;
    bool isMatched = false;
    const Audio::Stream* main = chooseAudio(store, m_pmt, request, m_context, matched, isMatched);
    // "und" is the ISO 639 code for undetermined; it stays in use when there is no main audio or
    // it lists no language. Only the main stream's first language counts.
    LanguageCode language("und");
    if (main != nullptr) {
        Audio::Iso639::VectorOfLanguage languages = main->languages();
        if (!languages.empty()) language = languages[0].code;
    }
    for (const Audio::Stream& s : store) {
        // Either language list may carry the commentary entry. With main audio in "eng", the first
        // stream in the store listing "eng" as visual impaired commentary wins.
        if (!hasLanguage(s.firstLanguages, language, ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY) &&
            !hasLanguage(s.secondLanguages, language, ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY)) {
            continue;
        }
        stream.pid = static_cast<int>(s.pid);
        stream.type = DvrStreamTypes::audioDescriptionFromAudioStreamType(s.type);
        return true;
    }
    return false;
}

bool DvrDefaultComponentMapping::mapSubtitles(const ServiceComponent& component, DvrStream& stream) const {
    std::vector<SubtitleRecord> records = subtitlesOf(m_pmt);
    // This also guarantees that records.front() below exists.
    if (records.empty()) return false;
    ServiceComponent matched;
    const SubtitleRecord* chosen = nullptr;
    if (ServiceComponentPmtMatcher().matchComponent(m_pmt, component, matched)) {
        for (const SubtitleRecord& r : records) {
            // One PID may carry several languages, so the language must agree too, unless the
            // match has a default one; then the PID's first record is taken. If no record fits,
            // the preferences decide.
            if (r.pid == matched.pid && (matched.language == LanguageCode() || r.language == matched.language)) {
                chosen = &r;
                break;
            }
        }
    }
    // The preferred language with the preferred hearing kind, then that language, then the first.
    LanguageCode preferred = m_context.subtitleLanguage();
    bool hoh = m_context.hardOfHearingSubtitles();
    for (const SubtitleRecord& r : records) {
        // The null test keeps the first hit and leaves an earlier choice untouched, which gives
        // the passes their priority.
        if (chosen == nullptr && r.language == preferred && r.hardOfHearing == hoh) chosen = &r;
    }
    for (const SubtitleRecord& r : records) {
        if (chosen == nullptr && r.language == preferred) chosen = &r;
    }
    if (chosen == nullptr) chosen = &records.front();
    if (chosen->pid == ServiceComponent::NO_PID) return false;
    stream.type = DvrStreamTypes::SUBTITLES;
    stream.pid = static_cast<int>(chosen->pid);
    // Clearing first keeps a code shorter than three letters from leaving old characters behind
    // it.
    std::memset(stream.language, 0, sizeof stream.language);
    std::memcpy(stream.language, chosen->language.charArray(), strnlen(chosen->language.charArray(), 3));
    stream.contentType = chosen->hardOfHearing ? 2 : 1;
    stream.displayRatio = chosen->displayRatio;
    stream.subtitleKind = chosen->kind;
    // The kind decides how first and second are read: as composition and ancillary page, or as
    // magazine and page.
    if (chosen->kind == DvrStream::DVB_SUBTITLES) {
        stream.setDvbPages(chosen->first, chosen->second);
    } else {
        stream.setTeletextPage(chosen->first, chosen->second);
    }
    return true;
}
