/*
 * Runs a small state machine over the stream list, the selector and the started flag. The service
 * runner adds stream records; a start then asks the selector for an index, copies that record's
 * PID, magazine and page into the current fields and notifies. Choosing a source merely raises a
 * flag, which the next start acts on. internalStart, internalStop and notify expect the mutex to
 * be held already. The current PID and page outlive a stop, so their getters then report the last
 * stream.
 */
#include "slx/av/TeletextIF.h"

#include "porting/media/zaz_vbi.h"
#include "slx/av/AnyTeletextNotifier.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/teletextif", false);

TeletextPreference defaultTeletextPreference() {
    static const char* const kLanguages[TeletextPreference::LANGUAGES] = {"eng", "ger", "swe", "ita", "fre", "spa", "tur", "und"};
    TeletextPreference preference;
    // Each criterion outweighs the lesser ones together: an initial page's 1024 beats main
    // language, best language and first stream (512 + 256 + 1 = 769), and the first stream's 1
    // just settles ties.
    int32_t weight = 256;
    for (unsigned i = 0; i < TeletextPreference::LANGUAGES; ++i, weight /= 2) {
        preference.languages[i].language = LanguageCode(kLanguages[i]);
        preference.languages[i].weight = weight;
    }
    preference.mainLanguage = 512;
    preference.initialPage = 1024;
    preference.firstStream = 1;
    return preference;
}
}  // namespace

TeletextIF::TeletextIF()
    : m_selector(m_streams),
      m_started(false),
      m_restartRequested(false),
      m_requestedPid(NO_PID),
      m_currentPid(NO_PID),
      m_magazine(0),
      m_page(0),
      m_handle(0),
      m_source(NO_SOURCE),
      m_notifier(nullptr) {
    m_mutex.initialise();
}

TeletextIF::~TeletextIF() {
    ZidadMutexLock hold(m_mutex);
    // A running stream sends its stop notification from here, so a notifier that is still set must
    // outlive this object.
    internalStop();
    if (m_handle != 0) ZAZ_VBITeletextClose();
    m_handle = 0;
}

bool TeletextIF::initialise(SystemTimeClockIF*) {
    // Replaces whatever preference was set before, so setPreference has to come after initialise;
    // the clock argument isn't used.
    m_selector.setPreference(defaultTeletextPreference());
    return true;
}

void TeletextIF::setNotifier(AnyTeletextNotifier* notifier) {
    ZidadMutexLock hold(m_mutex);
    m_notifier = notifier;
}

void TeletextIF::notify(bool started, unsigned page) {
    if (m_notifier != nullptr) m_notifier->teletextNotification(started, page);
}

bool TeletextIF::selectSource(const TeletextSource& source) {
    ZidadMutexLock hold(m_mutex);
    return m_selector.selectSource(source);
}

void TeletextIF::getAvailableTeletextSources(ArrayOfTeletextSource& sources) {
    ZidadMutexLock hold(m_mutex);
    m_streams.getAvailableSources(sources);
}

bool TeletextIF::teletextAvailable() {
    ZidadMutexLock hold(m_mutex);
    return m_streams.size() != 0;
}

bool TeletextIF::setTeletextFont(hal::AnyBitmapFont*) {
    ZidadMutexLock hold(m_mutex);
    return true;
}

void TeletextIF::setCountry(CountryCode country) {
    ZidadMutexLock hold(m_mutex);
    m_selector.setCountry(country);
}

LanguageCode TeletextIF::getMainLanguage() {
    ZidadMutexLock hold(m_mutex);
    return m_selector.getMainLanguage();
}

void TeletextIF::setPreference(const TeletextPreference& preference) {
    ZidadMutexLock hold(m_mutex);
    m_selector.setPreference(preference);
}

void TeletextIF::getPreference(TeletextPreference& preference) { m_selector.getPreference(preference); }

void TeletextIF::teletextShow(EightBitOsdInterface*) {}
void TeletextIF::teletextHide() {}
void TeletextIF::flush(bool) {}

void TeletextIF::showSubtitlePage(unsigned pid, unsigned char magazine, unsigned char page, EightBitOsdInterface*) {
    ZidadMutexLock hold(m_mutex);
    ZAZ_VBITeletextShowPage();
    trace_output(&s_tracer, 4, 1, 0, trace_string("subtitle page %u/%u%02x shown\n", pid, magazine, page));
    m_started = true;
    m_streams.setStarted(true);
}

void TeletextIF::cancelSubtitlePage() {
    ZidadMutexLock hold(m_mutex);
    ZAZ_VBITeletextStopShowingPage();
}

unsigned TeletextIF::getTeletextPid() {
    ZidadMutexLock hold(m_mutex);
    return m_currentPid;
}

void TeletextIF::removeStreams() {
    ZidadMutexLock hold(m_mutex);
    m_streams.clear();
}

void TeletextIF::updateTeletextStreamRecords(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                             unsigned teletextType) {
    ZidadMutexLock hold(m_mutex);
    m_streams.addStream(pid, language, magazine, page, TeletextType(teletextType));
}

bool TeletextIF::findMatchingSource(unsigned& pid, LanguageCode& language) {
    ZidadMutexLock hold(m_mutex);
    return m_selector.findMatchingSource(pid, language);
}

bool TeletextIF::setTransportStreamSource(ZAZ_DeviceSource source) {
    ZidadMutexLock hold(m_mutex);
    // A failed open leaves the handle 0, so asking for the same source again tries to open once
    // more.
    if (source == m_source && m_handle != 0) return true;
    if (source != m_source) {
        if (m_handle != 0) ZAZ_VBITeletextClose();
        m_handle = 0;
        m_source = source;
    }
    m_handle = ZAZ_VBITeletextOpen();
    return m_handle != 0;
}

bool TeletextIF::internalStart() {
    if (m_streams.size() == 0) return false;
    // A running stream is left alone unless an explicit request or a new source choice asks for
    // another look.
    if (m_started && !m_restartRequested && !m_selector.considerRestart()) return true;
    // When nothing is chosen the restart flags stay as they are, so a pending request is looked at
    // again by the next start.
    int index = m_selector.getMatchingStreamIndex(m_requestedPid, m_requestedLanguage);
    // No stream scores above 0: nothing is chosen.
    if (index == TeletextSelector::NONE) return false;
    const TeletextStreamRecord& r = m_streams[size_t(index)];
    if (m_started) {
        // Compared before stopping, so a choice that lands on the running page causes no break and
        // no notifications.
        bool same = r.pid == m_currentPid && r.magazine == m_magazine && r.page == m_page;
        m_restartRequested = false;
        m_selector.clearConsiderRestart();
        if (same) return true;
        internalStop();
    }
    // Types outside 1 to 5 aren't decoded. m_started is false by now, as a running stream was
    // stopped just above, so this returns false.
    if (r.type < TeletextStreamRecord::INITIAL_PAGE || r.type > TeletextStreamRecord::HARD_OF_HEARING_SUBTITLES) return m_started;
    ZAZ_VBITeletextInsert();
    m_currentPid = r.pid;
    m_magazine = r.magazine;
    m_page = r.page;
    m_streams.setSelectedStreamPid(r.pid);
    m_streams.setSelectedStreamLang(r.language);
    m_started = true;
    m_streams.setStarted(true);
    // Magazine in the high byte, page in the low: magazine 8 with page 0x88 gives 8 * 256 + 136 =
    // 2184, or 0x888.
    notify(true, unsigned(m_magazine) * 256 + m_page);
    return true;
}

void TeletextIF::internalStop() {
    if (!m_started) return;
    ZAZ_VBITeletextClear();
    m_started = false;
    m_streams.setStarted(false);
    notify(false, 0);
}

bool TeletextIF::teletextStart() {
    ZidadMutexLock hold(m_mutex);
    // An earlier request's language may stay behind; with NO_PID the selector goes straight to its
    // default choice and doesn't compare it.
    m_requestedPid = NO_PID;
    return internalStart();
}

bool TeletextIF::teletextStart(unsigned pid, const LanguageCode& language) {
    ZidadMutexLock hold(m_mutex);
    m_requestedPid = pid;
    m_requestedLanguage = language;
    // Forces a fresh choice even while a stream runs; otherwise internalStart could return early
    // and ignore the new request.
    m_restartRequested = true;
    return internalStart();
}

void TeletextIF::teletextStop() {
    ZidadMutexLock hold(m_mutex);
    internalStop();
}

bool TeletextIF::setVBISource(ZAZ_DeviceSource) { return true; }

void TeletextIF::getAvailableSources(MultiLanguageComponent& sources) {
    ZidadMutexLock hold(m_mutex);
    sources.resetComponentData();
    // The mutex is held across the count and the loop, so the number allocated matches the number
    // added.
    if (!sources.allocateComponentData(unsigned(m_streams.size()))) return;
    for (size_t i = 0; i < m_streams.size(); ++i)
        sources.addComponentEntry(m_streams[i].pid, m_streams[i].language, 6, false, ISO639_AUDIO_UNDEFINED);
}

// Forgets the streams, the request and the viewer's chosen source, but leaves m_started alone:
// stopping and its notification belong to teletextStop.
void TeletextIF::reset() {
    ZidadMutexLock hold(m_mutex);
    m_streams.clear();
    m_requestedPid = NO_PID;
    m_currentPid = NO_PID;
    m_streams.setSelectedStreamPid(NO_PID);
    m_selector.clearSelectedSource();
}

bool TeletextIF::started() {
    ZidadMutexLock hold(m_mutex);
    return m_started;
}

unsigned TeletextIF::currentPage() {
    ZidadMutexLock hold(m_mutex);
    return unsigned(m_magazine) * 256 + m_page;
}
