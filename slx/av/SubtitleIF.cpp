#include "slx/av/SubtitleIF.h"

#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "slx/av/AnyTeletextSubtitleClient.h"
#include "slx/av/OSDProxyWithHandler.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleStreamPmtParser.h"
#include "slx/av/subtitle/AnyDVBSubtitler.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/subtitleif", false);

// The countries whose availability rule looks at the streams' content: Denmark, Finland, the
// Netherlands, Norway, Poland, Sweden and Ireland; Finland and Sweden also at their languages.
bool nordicRule(CountryCode country) {
    switch (country) {
        case 2: case 3: case 7: case 8: case 9: case 12: case 37: return true;
        default: return false;
    }
}
bool languageRule(CountryCode country) { return country == 3 || country == 12; }
}  // namespace

SubtitleIF::SubtitleIF(AnyDVBSubtitler& decoder)
    : m_started(false),
      m_showing(false),
      m_displayed(false),
      m_reselectPending(false),
      m_dvbMode(true),
      m_frozen(false),
      m_currentPid(NO_PID),
      m_compositionPageId(0),
      m_ancillaryPageId(0),
      m_magazine(0),
      m_page(0),
      m_remapper(nullptr),
      m_source(0),
      m_sourceChanged(true),
      m_client(nullptr),
      m_decoder(decoder),
      m_teletext(nullptr),
      m_notifier(nullptr),
      m_country(0),
      m_decryption(nullptr),
      m_startRequested(false),
      m_broadcast(true) {}

SubtitleIF::~SubtitleIF() {}

bool SubtitleIF::initialise() {
    m_mutex.initialise();
    return true;
}

bool SubtitleIF::subtitleSelectSource(ZAZ_DeviceSource source) {
    ZidadMutexLock hold(m_mutex);
    if (source != m_source) m_sourceChanged = true;
    m_source = source;
    return m_decoder.selectSource(source);
}

bool SubtitleIF::availableLocked() const {
    if (m_store.size() == 0) return false;
    if (!nordicRule(m_country)) return true;
    if (languageRule(m_country)) {
        bool inPreference = false;
        const SubtitlePreference& preference = m_selector.getPreference();
        for (const SubtitleStreamRecord& r : m_store)
            for (const PreferenceLanguage& l : preference.languages)
                if (l.language == r.language) inPreference = true;
        if (!inPreference) return false;
    }
    if (m_selector.getPreference().hardOfHearingContent == 0) {
        for (const SubtitleStreamRecord& r : m_store)
            if (r.content == SUBTITLING_CONTENT_NORMAL) return true;
        return false;
    }
    return true;
}

bool SubtitleIF::subtitlesAvailable() {
    ZidadMutexLock hold(m_mutex);
    return availableLocked();
}

bool SubtitleIF::hasProxy() const { return m_client != nullptr && m_client->getOSDProxy() != nullptr; }

bool SubtitleIF::isStreamSelected(const SubtitleStreamRecord& r) const {
    if (r.pid != m_currentPid || (r.kind == SubtitleStreamRecord::TELETEXT) == bool(m_dvbMode)) return false;
    if (r.kind == SubtitleStreamRecord::TELETEXT) return r.magazine == m_magazine && r.page == m_page;
    return r.compositionPageId == m_compositionPageId && r.ancillaryPageId == m_ancillaryPageId;
}

bool SubtitleIF::internalSubtitleStart(const SubtitleStreamRecord& record) {
    unsigned pid = record.pid;
    if (m_remapper != nullptr) m_remapper->remapPid(pid);
    m_currentPid = pid;
    bool teletext = record.kind == SubtitleStreamRecord::TELETEXT;
    if (teletext == bool(m_dvbMode)) {
        m_dvbMode = !teletext;
        if (m_client != nullptr) m_client->createOSDProxy(teletext);
    }
    if (teletext) {
        m_magazine = record.magazine;
        m_page = record.page;
        // Without a teletext client there is no one to show the page.
        if (m_teletext == nullptr) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("no teletext client: teletext subtitles on PID %u not started\n", pid));
            return false;
        }
    } else {
        m_compositionPageId = record.compositionPageId;
        m_ancillaryPageId = record.ancillaryPageId;
        if (pid < NO_PID && !(m_broadcast && m_frozen)) {
            if (!m_decoder.start(pid, uint16_t(m_compositionPageId), uint16_t(m_ancillaryPageId), m_decryption)) {
                trace_output(&s_tracer, 3, 1, 0, trace_string("the decoder refused PID %u\n", pid));
                return false;
            }
        }
    }
    m_started = true;
    return true;
}

void SubtitleIF::internalSubtitleStop() {
    if (m_started && !(m_broadcast && m_frozen) && m_dvbMode) m_decoder.stop();
    m_started = false;
}

bool SubtitleIF::startLocked(bool& teletextShow) {
    teletextShow = false;
    if (m_store.size() == 0) return false;
    if (m_started && !m_reselectPending) return true;
    SubtitleStreamStore::const_iterator chosen = m_selector.selectStream(m_store.begin(), m_store.end());
    if (chosen == m_store.end()) return false;
    bool keep = false;
    if (m_started) {
        m_reselectPending = false;
        if (isStreamSelected(*chosen) && !m_sourceChanged) {
            keep = true;
        } else {
            if (m_displayed) {
                if (m_dvbMode) {
                    m_decoder.hide();
                } else {
                    m_mutex.unlock();
                    teletextSubtitleHide();
                    m_mutex.lock();
                }
            }
            m_displayed = false;
            internalSubtitleStop();
        }
    }
    m_sourceChanged = false;
    if (!keep && !internalSubtitleStart(*chosen)) return false;
    if (m_showing && !m_displayed && hasProxy()) {
        if (m_dvbMode) {
            m_decoder.show(m_client->getOSDProxy());
        } else {
            teletextShow = true;
        }
        m_displayed = true;
    }
    return m_started;
}

bool SubtitleIF::subtitleStart(bool broadcast, const SolvaneIcsDecryptionData* data) {
    bool teletextShow = false;
    bool result;
    unsigned pid = NO_PID;
    unsigned char magazine = 0, page = 0;
    EightBitOsdInterface* facade = nullptr;
    {
        ZidadMutexLock hold(m_mutex);
        m_decryption = data;
        m_startRequested = true;
        m_broadcast = broadcast;
        if (broadcast && !hasProxy()) return true;
        result = startLocked(teletextShow);
        if (teletextShow) {
            pid = m_currentPid;
            magazine = m_magazine;
            page = m_page;
            facade = m_client->getOSDFacade();
        }
    }
    if (teletextShow && m_teletext != nullptr) teletextSubtitleShow(*m_teletext, facade, pid, magazine, page);
    return result;
}

void SubtitleIF::subtitleStop() {
    ZidadMutexLock hold(m_mutex);
    internalSubtitleStop();
    m_broadcast = true;
    m_startRequested = false;
    m_decryption = nullptr;
}

void SubtitleIF::subtitleShow() {
    bool restart = false;
    bool teletextShow = false;
    unsigned pid = NO_PID;
    unsigned char magazine = 0, page = 0;
    EightBitOsdInterface* facade = nullptr;
    bool broadcast;
    const SolvaneIcsDecryptionData* data;
    {
        ZidadMutexLock hold(m_mutex);
        if (m_showing) return;
        m_showing = true;
        if (!m_started) {
            restart = hasProxy() && m_startRequested;
        } else {
            if (m_dvbMode) {
                if (hasProxy()) m_decoder.show(m_client->getOSDProxy());
            } else if (hasProxy()) {
                teletextShow = true;
                pid = m_currentPid;
                magazine = m_magazine;
                page = m_page;
                facade = m_client->getOSDFacade();
            }
            m_displayed = true;
        }
        broadcast = m_broadcast;
        data = m_decryption;
    }
    if (teletextShow && pid < NO_PID && m_teletext != nullptr) teletextSubtitleShow(*m_teletext, facade, pid, magazine, page);
    if (restart) subtitleStart(broadcast, data);
}

void SubtitleIF::subtitleHide() {
    bool teletextHide = false;
    {
        ZidadMutexLock hold(m_mutex);
        if (m_showing) {
            m_showing = false;
            if (m_displayed) {
                if (m_dvbMode) {
                    m_decoder.hide();
                } else {
                    teletextHide = true;
                }
            }
            m_displayed = false;
        }
    }
    if (teletextHide) teletextSubtitleHide();
    ZidadMutexLock hold(m_mutex);
    if (m_client != nullptr) m_client->resetOSDProxy();
    if (m_broadcast) internalSubtitleStop();
}

void SubtitleIF::freezeSubtitles(bool freeze) {
    ZidadMutexLock hold(m_mutex);
    if (freeze == m_frozen) return;
    m_frozen = freeze;
    if (!m_started || !m_dvbMode) return;
    if (freeze && m_showing) {
        if (m_broadcast) {
            m_decoder.stop();
        } else {
            m_decoder.hide();
        }
        m_displayed = false;
    } else if (!freeze && m_showing && !m_displayed && hasProxy()) {
        if (m_broadcast) {
            m_decoder.start(m_currentPid, uint16_t(m_compositionPageId), uint16_t(m_ancillaryPageId), m_decryption);
        } else {
            m_decoder.show(m_client->getOSDProxy());
        }
        m_displayed = true;
    }
}

void SubtitleIF::flush(bool all) {
    if (!m_dvbMode && m_teletext != nullptr) m_teletext->flush(all);
}

void SubtitleIF::setPreference(const SubtitlePreference& preference) {
    ZidadMutexLock hold(m_mutex);
    m_selector.setPreference(preference);
}

void SubtitleIF::getPreference(SubtitlePreference& preference) { preference = m_selector.getPreference(); }

void SubtitleIF::getSubtitleSelectorCopy(SubtitleSelector& selector) {
    ZidadMutexLock hold(m_mutex);
    selector = m_selector;
}

bool SubtitleIF::selectSource(const SubtitleSource& source) {
    ZidadMutexLock hold(m_mutex);
    bool found = m_selector.selectSource(source, m_store.begin(), m_store.end());
    m_reselectPending = true;
    if (!found) m_currentPid = NO_PID;
    return found;
}

void SubtitleIF::preselectSource(const SubtitleSource& source) {
    ZidadMutexLock hold(m_mutex);
    m_selector.preselectSource(source);
    m_reselectPending = true;
}

bool SubtitleIF::getSelectedSource(SubtitleSource& source) {
    ZidadMutexLock hold(m_mutex);
    return m_selector.getSelectedSource(source);
}

void SubtitleIF::selectSourceOverride(unsigned pid, const LanguageCode& language) {
    ZidadMutexLock hold(m_mutex);
    m_selector.selectSourceOverride(pid, language);
    m_reselectPending = true;
}

void SubtitleIF::clearSelectedSource() {
    ZidadMutexLock hold(m_mutex);
    m_selector.reset();
}

void SubtitleIF::updateAvailableDVBLanguages(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                             unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio) {
    ZidadMutexLock hold(m_mutex);
    m_store.updateAvailableDVBLanguages(pid, language, compositionPageId, ancillaryPageId, content, ratio);
}

void SubtitleIF::updateAvailableVBILanguages(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                             TeletextType type) {
    ZidadMutexLock hold(m_mutex);
    m_store.updateAvailableVBILanguages(pid, language, magazine, page, type);
}

void SubtitleIF::removeStreams() {
    ZidadMutexLock hold(m_mutex);
    m_store.removeStreams();
}

void SubtitleIF::getAvailableDVBStreams(ArrayOfSubtitleStreamRecord& records) {
    ZidadMutexLock hold(m_mutex);
    records.clear();
    for (const SubtitleStreamRecord& r : m_store)
        if (r.kind == SubtitleStreamRecord::DVB) records.push_back(r);
}

void SubtitleIF::getAvailableSources(ArrayOfSubtitleSource& sources) {
    ZidadMutexLock hold(m_mutex);
    sources.clear();
    int chosen = m_selector.getSelectedSourceIndex();
    SubtitleSource unused;
    bool haveChosen = m_selector.getSelectedSource(unused);
    int index = 0;
    for (const SubtitleStreamRecord& r : m_store) {
        SubtitleSource s = SubtitleSelector::sourceOf(r);
        if (haveChosen) {
            s.selected = index == chosen;
        } else {
            s.selected = r.pid == m_currentPid && r.language == m_selector.getSubtitleLanguageOverride();
        }
        sources.push_back(s);
        ++index;
    }
}

void SubtitleIF::reset() {
    ZidadMutexLock hold(m_mutex);
    m_currentPid = NO_PID;
    m_store.removeStreams();
    m_selector.reset();
}

bool SubtitleIF::chooseStream(const PMT& pmt, unsigned& pid, LanguageCode& language) {
    ZidadMutexLock hold(m_mutex);
    m_store.removeStreams();
    SubtitleStreamPmtParser(m_store).parse(pmt);
    SubtitleSelector copy = m_selector;
    return SubtitleComponentSelector(copy).select(pid, language, m_store) != m_store.end();
}

void SubtitleIF::getAvailableSources(MultiLanguageComponent& sources) {
    ZidadMutexLock hold(m_mutex);
    sources.resetComponentData();
    if (!sources.allocateComponentData(unsigned(m_store.size()))) return;
    for (const SubtitleStreamRecord& r : m_store) sources.addComponentEntry(r.pid, r.language, 6, false, ISO639_AUDIO_UNDEFINED);
}

unsigned SubtitleIF::getSubtitlePid() {
    ZidadMutexLock hold(m_mutex);
    return m_currentPid;
}

void SubtitleIF::setCountry(CountryCode country) {
    ZidadMutexLock hold(m_mutex);
    m_selector.setCountry(country);
    m_country = country;
}

void SubtitleIF::setPidRemapper(AnyMediaPidRemapper* remapper) {
    ZidadMutexLock hold(m_mutex);
    m_remapper = remapper;
}

void SubtitleIF::setSubtitleClient(SubtitleClient* client) {
    ZidadMutexLock hold(m_mutex);
    m_client = client;
}

void SubtitleIF::setTeletextClient(AnyTeletextSubtitleClient* client) {
    ZidadMutexLock hold(m_mutex);
    m_teletext = client;
}

void SubtitleIF::setTeletextSubtitleNotifier(AnyTeletextSubtitleNotifier* notifier) {
    ZidadMutexLock hold(m_mutex);
    m_notifier = notifier;
}

void SubtitleIF::lifecycleSuspendAction() { m_decoder.lifecycleSuspendAction(); }
void SubtitleIF::lifecycleResumeAction() { m_decoder.lifecycleResumeAction(); }

void SubtitleIF::teletextSubtitleShow(AnyTeletextSubtitleClient& client, EightBitOsdInterface* facade, unsigned pid,
                                      unsigned char magazine, unsigned char page) {
    client.setTransportStreamSource(m_source);
    if (facade != nullptr) client.showSubtitlePage(facade, pid, magazine, page);
    if (m_notifier != nullptr) m_notifier->teletextSubtitleNotification(true, unsigned(magazine) * 256 + page);
}

void SubtitleIF::teletextSubtitleHide() {
    if (m_teletext != nullptr) m_teletext->cancelSubtitlePage();
    if (m_notifier != nullptr) m_notifier->teletextSubtitleNotification(false, 0);
}
