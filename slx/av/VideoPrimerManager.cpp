/*
 * Shares a fixed pool of primers among the streams that are wanted. Streams are registered first,
 * then start() compares them with what the primers already hold and changes only what the policy
 * allows. startDecoding() later picks the primer holding the chosen stream and remembers it until
 * notifyDecodingStopped() lets it be reopened. The flag arrays are scratch space for one start()
 * run, guarded by the primer mutex like the pool itself.
 */
#include "slx/av/VideoPrimerManager.h"

#include <algorithm>

VideoPrimerManager::VideoPrimerManager() : m_decodingPrimer(nullptr) {}

VideoPrimerManager::~VideoPrimerManager() { releaseResources(); }

bool VideoPrimerManager::initialise(int count) {
    if (!m_primerMutex.initialise() || !m_registrationMutex.initialise()) return false;
    // A zero or negative count opens nothing, so the pool stays empty and the result is false.
    int wanted = std::min(count, static_cast<int>(VideoPrimer::maximumNumberOfPrimers()));
    ZidadMutexLock lock(m_primerMutex);
    for (int i = 0; i < wanted; ++i) {
        std::unique_ptr<VideoPrimer> primer(new VideoPrimer());
        if (!primer->initialise()) break;
        m_primers.push_back(std::move(primer));
    }
    if (m_primers.empty()) return false;
    // m_matched is indexed by wanted stream and m_reusable by primer. One size serves both because
    // startLocked() never looks at more wanted streams than there are primers.
    m_matched.assign(m_primers.size(), 0);
    m_reusable.assign(m_primers.size(), 0);
    m_registered.reserve(m_primers.size());
    return true;
}

int VideoPrimerManager::numberOfPrimers() {
    ZidadMutexLock lock(m_primerMutex);
    return static_cast<int>(m_primers.size());
}

VideoPrimer::State VideoPrimerManager::primerState(int i) {
    ZidadMutexLock lock(m_primerMutex);
    return i >= 0 && i < static_cast<int>(m_primers.size()) ? m_primers[static_cast<size_t>(i)]->state() : VideoPrimer::NOT_OPEN;
}

ZAZ_VideoPrimeParameters VideoPrimerManager::primerParameters(int i) {
    ZidadMutexLock lock(m_primerMutex);
    return i >= 0 && i < static_cast<int>(m_primers.size()) ? m_primers[static_cast<size_t>(i)]->parameters()
                                                            : ZAZ_VideoPrimeParameters{50, 0x2000, 0};
}

void VideoPrimerManager::registerVideos(const ZAZ_VideoPrimeParameters* parameters, int count) {
    if (parameters == nullptr) return;
    ZidadMutexLock lock(m_registrationMutex);
    // numberOfPrimers() takes the primer mutex while the registration mutex is held, which is the
    // permitted order.
    int primers = numberOfPrimers();
    for (int i = 0; i < count && static_cast<int>(m_registered.size()) < primers; ++i) m_registered.push_back(parameters[i]);
}

void VideoPrimerManager::clearRegisteredVideos() {
    ZidadMutexLock lock(m_registrationMutex);
    m_registered.clear();
}

int VideoPrimerManager::start(StoppingPolicy policy) {
    // Held for the whole run, so that no registration can move or clear the array whose pointer is
    // passed on.
    ZidadMutexLock lock(m_registrationMutex);
    return start(m_registered.data(), static_cast<int>(m_registered.size()), policy);
}

int VideoPrimerManager::start(const ZAZ_VideoPrimeParameters* wanted, int count, StoppingPolicy policy) {
    ZidadMutexLock lock(m_primerMutex);
    return startLocked(wanted, count, policy);
}

// Works in three passes: keep what is already right, fill idle primers, then take over unwanted
// ones. Example with REUSE_UNWANTED: the primers hold A, B and nothing, and B, C, D are wanted.
// The first pass keeps B and counts A and B (2), the second starts C on the idle primer (3), and
// the third replaces A by D, leaving 3. With KEEP_UNWANTED, A would stay and D would not be
// primed.
int VideoPrimerManager::startLocked(const ZAZ_VideoPrimeParameters* wanted, int count, StoppingPolicy policy) {
    size_t primers = m_primers.size();
    size_t n = wanted == nullptr || count < 0 ? 0 : std::min(static_cast<size_t>(count), primers);
    std::fill(m_matched.begin(), m_matched.end(), 0);
    int result = 0;

    for (size_t p = 0; p < primers; ++p) {
        VideoPrimer& primer = *m_primers[p];
        if (primer.state() != VideoPrimer::PRIMING) {
            // A primer that is decoding for the display or not open gets 0 here, so the last pass
            // cannot take it.
            m_reusable[p] = primer.state() == VideoPrimer::IDLE;
            continue;
        }
        ZAZ_VideoPrimeParameters held = primer.parameters();
        size_t w = 0;
        while (w < n && !(wanted[w] == held && !m_matched[w])) ++w;
        // Each wanted entry is claimed by one primer only, so a stream listed twice asks for two
        // primers.
        if (w < n) {
            m_matched[w] = 1;
            m_reusable[p] = 0;
            ++result;
            continue;
        }
        m_reusable[p] = 1;
        if (policy == STOP_UNWANTED) {
            primer.stop();
        } else {
            // A primer left on an unwanted stream is counted as well, because it is still priming;
            // the last pass corrects for this when it takes one over.
            ++result;
        }
    }

    // New streams to idle primers first.
    size_t next = 0;
    bool ranOut = false;
    for (size_t w = 0; w < n; ++w) {
        if (m_matched[w]) continue;
        while (next < primers && m_primers[next]->state() != VideoPrimer::IDLE) ++next;
        if (next == primers) {
            ranOut = true;
            break;
        }
        // Marked before the start is tried: if it fails, neither this stream nor this primer is
        // used again in this run.
        m_matched[w] = 1;
        m_reusable[next] = 0;
        if (m_primers[next]->start(wanted[w])) ++result;
        ++next;
    }

    // Then, unless unwanted streams are kept, to primers of streams no longer wanted.
    if (ranOut && policy != KEEP_UNWANTED) {
        // The search restarts at the first primer, since the previous pass skipped the busy ones
        // that may now be taken.
        next = 0;
        for (size_t w = 0; w < n; ++w) {
            if (m_matched[w]) continue;
            while (next < primers && !m_reusable[next]) ++next;
            if (next == primers) break;
            VideoPrimer& primer = *m_primers[next];
            bool wasCounted = primer.state() == VideoPrimer::PRIMING;
            primer.stop();
            m_matched[w] = 1;
            m_reusable[next] = 0;
            bool started = primer.start(wanted[w]);
            // The old stream was already counted, so a successful swap leaves the result unchanged
            // and a failed one lowers it by one.
            if (!started && wasCounted) --result;
            if (started && !wasCounted) ++result;
            ++next;
        }
    }
    return result;
}

void VideoPrimerManager::stopAll() {
    ZidadMutexLock lock(m_primerMutex);
    for (auto& primer : m_primers) {
        // A primer decoding for the display is left alone, so the picture on screen is not
        // stopped.
        if (primer->state() == VideoPrimer::PRIMING) primer->stop();
    }
}

bool VideoPrimerManager::query(const ZAZ_VideoPrimeParameters& parameters) {
    ZidadMutexLock lock(m_primerMutex);
    for (auto& primer : m_primers) {
        if (primer->state() == VideoPrimer::PRIMING && primer->parameters() == parameters) return true;
    }
    return false;
}

bool VideoPrimerManager::startDecoding(const ZAZ_VideoPrimeParameters& parameters) {
    ZidadMutexLock lock(m_primerMutex);
    for (auto& primer : m_primers) {
        if (primer->state() != VideoPrimer::PRIMING || !(primer->parameters() == parameters)) continue;
        bool ok = primer->startDecoding();
        // A primer can answer true and still be idle; only one that really took the display is
        // remembered for notifyDecodingStopped().
        if (ok && primer->state() == VideoPrimer::DECODING) m_decodingPrimer = primer.get();
        return ok;
    }
    return false;
}

void VideoPrimerManager::notifyDecodingStopped() {
    ZidadMutexLock lock(m_primerMutex);
    if (m_decodingPrimer != nullptr) m_decodingPrimer->notifyDecodingStopped();
    m_decodingPrimer = nullptr;
}

void VideoPrimerManager::releaseResources() {
    if (!m_primerMutex.isInitialised()) return;
    {
        // The primer mutex is released before the registration mutex is taken. Holding both in
        // this order could deadlock with start(), which takes them the other way round.
        ZidadMutexLock lock(m_primerMutex);
        // This pointer refers to an element of m_primers, so it is dropped before the primers are
        // destroyed.
        m_decodingPrimer = nullptr;
        m_primers.clear();
        m_matched.clear();
        m_reusable.clear();
    }
    ZidadMutexLock lock(m_registrationMutex);
    m_registered.clear();
}
