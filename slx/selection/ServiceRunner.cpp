#include "slx/selection/ServiceRunner.h"

#include "profile/ProfileAccessors.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/av/VideoComponentSelector.h"
#include "slx/av/VideoStreamPmtParser.h"
#include "slx/core/Iso13818.h"
#include "slx/core/MPEG.h"
#include "slx/descriptors/TeletextDescriptor.h"
#include "slx/selection/AnyServiceRunnerOwner.h"
#include "slx/av/AnySubtitleIF.h"
#include "slx/av/AnyTeletextRunnerAPI.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "slx/tables/ServiceComponentPmtMatcher.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/servicerunner", false);

const unsigned NO_PID = ServiceComponent::NO_PID;
const unsigned NO_PCR = 0x1FFF;
const unsigned COUNTRY_ITALY = 6;
const unsigned COUNTRY_FROM_PROFILE = 0xFFFF;

// One source of a component list, as the published component information takes it.
struct RunnerSource {
    unsigned pid;
    LanguageCode language;
    ISO639LanguageDescriptorAudioType audioType;
};
typedef std::vector<RunnerSource> RunnerSources;

unsigned componentSourcePid(const RunnerSource& s) { return s.pid; }
const LanguageCode& componentSourceLanguage(const RunnerSource& s) { return s.language; }
ISO639LanguageDescriptorAudioType componentSourceAudioType(const RunnerSource& s) { return s.audioType; }

RunnerSources sourcesOf(const MultiLanguageComponent& list) {
    RunnerSources out;
    for (unsigned i = 0; i < list.numberOfEntries(); ++i) out.push_back(RunnerSource{list.pid(i), list.language(i), list.audioDescriptor(i)});
    return out;
}

RunnerSources sourcesOf(const ArrayOfAudioSource& list) {
    RunnerSources out;
    for (const Audio::Source& s : list) out.push_back(RunnerSource{s.pid(), s.language(), s.audioType()});
    return out;
}

bool untagged(unsigned tag) { return tag == ServiceComponent::UNTAGGED || tag == ServiceComponent::NOT_WANTED; }

// Two requests ask for the same thing.
bool sameRequest(const ServiceComponent& a, const ServiceComponent& b) {
    return a.programNumber == b.programNumber && a.type == b.type && a.pid == b.pid && a.autoSelected == b.autoSelected &&
           a.language == b.language && a.streamType == b.streamType &&
           (a.componentTag == b.componentTag || (untagged(a.componentTag) && untagged(b.componentTag)));
}

const ServiceComponent* lastOfType(const ArrayOfServiceComponent& list, ServiceComponent::Type type) {
    const ServiceComponent* found = nullptr;
    for (const ServiceComponent& c : list) {
        if (c.type == type) found = &c;
    }
    return found;
}

bool isVideoType(unsigned st) { return st == 1 || st == 2 || st == 27 || st == 0x24; }

bool hasCa(const PMTSubtableConstIterator& it) { return !it.caSystemDescriptor(0).isNull(); }

bool isAudioStream(const PMTSubtableConstIterator& it) {
    unsigned st = it.streamType();
    if (st == 3 || st == 4) return true;
    if (st == 6) return !it.ac3Descriptor().isNull() || !it.eac3Descriptor().isNull();
    if (st == 15 || st == 17) return !it.aacDescriptor().isNull();
    return false;
}

// Audio types 5 to 8 are kinds of one type, 4, when a running stream is compared with a request.
unsigned comparableAudioType(unsigned type) { return type >= 5 && type <= 8 ? 4 : type; }

unsigned mappedAudioType(const ServiceComponent& c) {
    return mapISOAudioStreamTypeToSolvane(static_cast<ISO13818_1_StreamTypes>(c.streamType), c.ac3, c.eac3);
}

// The stream type of the PMT's stream with the component's PID, when the component has none.
void completeStreamType(const PMT& pmt, ServiceComponent& c) {
    if (c.streamType != 0 || !MPEG::isValidPid(c.pid)) return;
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (it.pid() == c.pid) {
            c.streamType = it.streamType();
            return;
        }
    }
}

bool matchAgainByPid(const PMT& pmt, ServiceComponent& copy) {
    ServiceComponent matched;
    if (!ServiceComponentPmtMatcher().matchComponent(pmt, copy, matched)) return false;
    bool autoSelected = copy.autoSelected;
    copy = matched;
    copy.autoSelected = autoSelected;
    return true;
}

// Puts a component into a per-type list: replaces the entry of its type, else appends.
void put(ArrayOfServiceComponent& out, const ServiceComponent& c) {
    if (c.type == ServiceComponent::NO_TYPE) return;
    for (ServiceComponent& entry : out) {
        if (entry.type == c.type) {
            entry = c;
            return;
        }
    }
    out.push_back(c);
}

void dropUnplayable(ArrayOfServiceComponent& chosen) {
    ArrayOfServiceComponent kept;
    for (const ServiceComponent& c : chosen) {
        if (c.pid != NO_PID && c.type != ServiceComponent::NO_TYPE && c.programNumber != 0) kept.push_back(c);
    }
    chosen = kept;
}

}  // namespace

ServiceRunner::ServiceRunner(AnyServiceRunnerOwner& owner, ZAZ_DeviceSource deviceSource)
    : m_owner(owner),
      m_deviceSource(deviceSource),
      m_subtitleDeviceSource(deviceSource),
      m_client(nullptr),
      m_audio(nullptr),
      m_storedAudio(nullptr),
      m_subtitles(nullptr),
      m_storedSubtitles(nullptr),
      m_teletext(nullptr),
      m_storedTeletext(nullptr),
      m_clock(nullptr),
      m_storedClock(nullptr),
      m_cannotDescrambleActual(false),
      m_logicalServiceHandle(0),
      m_pcrPid(NO_PID),
      m_decoderSet(DECODER_SET_MAIN),
      m_storedDecoderSet(DECODER_SET_MAIN),
      m_videoEnabled(true),
      m_clockEnabled(true),
      m_audioEnabled(true),
      m_subtitlesEnabled(true),
      m_teletextEnabled(true),
      m_videoSourceSelected(false),
      m_caStackType(CA_STACK_NONE),
      m_country(COUNTRY_FROM_PROFILE) {}

bool ServiceRunner::initialise(AnySolvaneClient& client) {
    m_client = &client;
    return true;
}

void ServiceRunner::setComponentIFs(DecoderSet decoderSet, AudioIF* audio, AnySubtitleIF* subtitles, AnyTeletextRunnerAPI* teletext,
                                    SystemTimeClockIF* clock) {
    m_storedDecoderSet = decoderSet;
    m_storedAudio = audio;
    m_storedSubtitles = subtitles;
    m_storedTeletext = teletext;
    m_storedClock = clock;
    if (m_videoEnabled) m_decoderSet = decoderSet;
    if (m_audioEnabled) m_audio = audio;
    if (m_subtitlesEnabled) m_subtitles = subtitles;
    if (m_teletextEnabled) m_teletext = teletext;
    if (m_clockEnabled) m_clock = clock;
}

void ServiceRunner::disableComponent(ServiceComponent::Type type) {
    switch (type) {
        case ServiceComponent::VIDEO:
            if (m_client != nullptr && m_decoderSet != DECODER_SET_NONE) m_client->showVideo(m_decoderSet);
            m_decoderSet = DECODER_SET_NONE;
            m_videoEnabled = false;
            break;
        case ServiceComponent::AUDIO:
            m_audio = nullptr;
            m_audioEnabled = false;
            break;
        case ServiceComponent::SUBTITLE:
            m_subtitles = nullptr;
            m_subtitlesEnabled = false;
            break;
        case ServiceComponent::TELETEXT:
            m_teletext = nullptr;
            m_teletextEnabled = false;
            break;
        default:
            break;
    }
}

void ServiceRunner::enableComponent(ServiceComponent::Type type) {
    switch (type) {
        case ServiceComponent::VIDEO:
            m_decoderSet = m_storedDecoderSet;
            m_videoEnabled = true;
            break;
        case ServiceComponent::AUDIO:
            m_audio = m_storedAudio;
            m_audioEnabled = true;
            break;
        case ServiceComponent::SUBTITLE:
            m_subtitles = m_storedSubtitles;
            m_subtitlesEnabled = true;
            break;
        case ServiceComponent::TELETEXT:
            m_teletext = m_storedTeletext;
            m_teletextEnabled = true;
            break;
        default:
            break;
    }
}

void ServiceRunner::disableStc() {
    m_clock = nullptr;
    m_clockEnabled = false;
}

void ServiceRunner::enableStc() {
    m_clock = m_storedClock;
    m_clockEnabled = true;
}

// Decides whether the video or audio request changed since the last run; when it did, rebuilt
// holds the requests of the run.
bool ServiceRunner::requestChanged(const ArrayOfServiceComponent& requests, ArrayOfServiceComponent& rebuilt) {
    const ServiceComponent* v = lastOfType(requests, ServiceComponent::VIDEO);
    const ServiceComponent* a = lastOfType(requests, ServiceComponent::AUDIO);
    bool changed = false;
    if (v == nullptr && a == nullptr) {
        changed = false;
    } else if (v == nullptr) {
        if (m_currentVideo.type == ServiceComponent::NO_TYPE) {
            m_lastAudioRequest = *a;
        } else {
            changed = !sameRequest(*a, m_lastAudioRequest);
            m_lastAudioRequest = *a;
        }
    } else if (a == nullptr) {
        if (m_currentAudio.type == ServiceComponent::NO_TYPE) {
            m_lastVideoRequest = *v;
        } else {
            changed = !sameRequest(*v, m_lastVideoRequest);
            m_lastVideoRequest = *v;
        }
    } else {
        changed = !sameRequest(*v, m_lastVideoRequest) || !sameRequest(*a, m_lastAudioRequest);
        m_lastVideoRequest = *v;
        m_lastAudioRequest = *a;
    }
    if (!changed) return false;
    rebuilt.clear();
    if (v != nullptr) {
        rebuilt.push_back(*v);
    } else if (m_currentVideo.type == ServiceComponent::VIDEO) {
        rebuilt.push_back(m_currentVideo);
    }
    if (a != nullptr) {
        rebuilt.push_back(*a);
    } else if (m_currentAudio.type == ServiceComponent::AUDIO) {
        rebuilt.push_back(m_currentAudio);
    }
    if (const ServiceComponent* s = lastOfType(requests, ServiceComponent::SUBTITLE)) rebuilt.push_back(*s);
    if (const ServiceComponent* t = lastOfType(requests, ServiceComponent::TELETEXT)) rebuilt.push_back(*t);
    const ServiceComponent* other = lastOfType(requests, ServiceComponent::OTHER);
    if (other == nullptr) other = lastOfType(requests, ServiceComponent::NO_TYPE);
    if (other != nullptr) rebuilt.push_back(*other);
    return true;
}

void ServiceRunner::runComponents(ServiceType serviceType, const CountedPointerOfPMT& pmt, unsigned programNumber,
                                  const ArrayOfServiceComponent& requested, ArrayOfServiceComponent& chosen,
                                  ArrayOfServiceComponent& started, int logicalServiceHandle, int) {
    chosen.clear();
    started.clear();
    if (pmt.isNull()) return;
    ArrayOfServiceComponent requests = requested;
    ArrayOfServiceComponent rebuilt;
    if (requestChanged(requests, rebuilt)) {
        requests = rebuilt;
        stopAudioAndVideo();
    } else if (pmt->pcrPid() != NO_PCR && pmt->pcrPid() != m_pcrPid && m_pcrPid != NO_PID) {
        stopAudioAndVideo();
    }
    m_logicalServiceHandle = logicalServiceHandle;
    selectComponents(serviceType, *pmt, requests, chosen);
    stopChangedComponents(*pmt, programNumber, chosen);
    dropUnplayable(chosen);
    playComponents(*pmt, programNumber, chosen, started);
}

void ServiceRunner::queryComponents(ServiceType serviceType, const CountedPointerOfPMT& pmt, unsigned,
                                    const ArrayOfServiceComponent& requested, ArrayOfServiceComponent& chosen) {
    chosen.clear();
    if (pmt.isNull()) return;
    selectComponents(serviceType, *pmt, requested, chosen);
    dropUnplayable(chosen);
}

void ServiceRunner::updateComponents(const CountedPointerOfPMT& pmt, const ArrayOfServiceComponent& requested,
                                     ArrayOfServiceComponent& out) {
    if (pmt.isNull()) return;
    ServiceComponentPmtMatcher matcher;
    for (const ServiceComponent& request : requested) {
        if (request.programNumber != 0 && request.programNumber != pmt->programNo()) continue;
        ServiceComponent match;
        if (matcher.matchComponent(*pmt, request, match)) {
            ServiceComponent entry = request;
            entry.type = match.type;
            entry.coding = match.coding;
            put(out, entry);
        } else if (request.type != ServiceComponent::NO_TYPE) {
            put(out, request);
        }
    }
}

void ServiceRunner::selectComponents(ServiceType, const PMT& pmt, const ArrayOfServiceComponent& requests,
                                     ArrayOfServiceComponent& chosen) {
    for (const ServiceComponent& request : requests) {
        if (request.type == ServiceComponent::VIDEO && request.pid != NO_PID) {
            ServiceComponent c = request;
            completeStreamType(pmt, c);
            chosen.push_back(c);
        } else if (request.programNumber == pmt.programNo()) {
            ServiceComponent working(request.programNumber, request.type, ServiceComponent::UNTAGGED, NO_PID, 0, LanguageCode(""));
            switch (request.type) {
                case ServiceComponent::VIDEO:
                    selectVideoComponent(pmt, request, working);
                    break;
                case ServiceComponent::AUDIO:
                    selectAudioComponent(pmt, request, working);
                    break;
                case ServiceComponent::SUBTITLE:
                    selectSubtitleComponent(pmt, request, working);
                    break;
                case ServiceComponent::TELETEXT:
                    selectTeletextComponent(pmt, request, working);
                    break;
                default:
                    break;
            }
            completeStreamType(pmt, working);
            chosen.push_back(working);
        }
    }
}

void ServiceRunner::selectVideoComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result) {
    if (request.type != ServiceComponent::VIDEO) return;
    ServiceComponent copy = request;
    bool matched = ServiceComponentPmtMatcher().matchComponent(pmt, request, copy);
    m_videoStreams.removeStreams();
    VideoStreamPmtParser(m_videoStreams).parse(pmt);
    VideoStreamStore::const_iterator chosen = m_videoSourceSelected ? VideoComponentSelector::select(m_videoStreams, m_selectedVideoStream)
                                                                    : VideoComponentSelector::select(m_videoStreams);
    if (!matched && chosen != m_videoStreams.end()) {
        copy.pid = chosen->pid();
        copy.type = ServiceComponent::VIDEO;
        copy.componentTag = ServiceComponent::UNTAGGED;
        copy.autoSelected = true;
        copy.coding = chosen->streamType() == 2 ? ServiceComponent::CODING_MPEG
                      : chosen->streamType() == 27 ? ServiceComponent::CODING_H264
                                                   : ServiceComponent::CODING_NONE;
        matchAgainByPid(pmt, copy);
    }
    if (!MPEG::isValidPid(copy.pid)) return;
    bool scrambledStream = false;
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (it.pid() == copy.pid && hasCa(it)) scrambledStream = true;
    }
    if (m_cannotDescrambleActual || scrambledStream) m_owner.setVideoDecodeStatus(DECODE_ERROR);
    result = copy;
}

void ServiceRunner::selectAudioComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result) {
    if (m_audio == nullptr || request.type != ServiceComponent::AUDIO) return;
    ServiceComponent copy = request;
    AudioComponentSelector::chooseFromPmt(*m_audio, pmt, request, copy);
    result = copy;
}

void ServiceRunner::selectSubtitleComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result) {
    if (m_subtitles == nullptr || request.type != ServiceComponent::SUBTITLE) return;
    ServiceComponent copy = request;
    bool matched = ServiceComponentPmtMatcher().matchComponent(pmt, request, copy);
    unsigned pid = copy.pid;
    LanguageCode language = copy.language;
    if (!m_subtitles->chooseStream(pmt, pid, language)) return;
    copy.pid = pid;
    copy.language = language;
    if (!matched) {
        copy.type = ServiceComponent::SUBTITLE;
        copy.componentTag = ServiceComponent::UNTAGGED;
        copy.autoSelected = true;
        matchAgainByPid(pmt, copy);
    }
    result = copy;
}

void ServiceRunner::selectTeletextComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result) {
    if (m_teletext == nullptr || request.type != ServiceComponent::TELETEXT) return;
    m_teletext->removeStreams();
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (it.streamType() != 6) continue;
        TeletextDescriptor descriptor = it.teletextDescriptor();
        if (descriptor.isNull()) continue;
        unsigned entries = descriptor.numberOfLanguages();
        if (entries == 0) {
            m_teletext->updateTeletextStreamRecords(it.pid(), LanguageCode("und"), 1, 0, 1);
            continue;
        }
        for (unsigned n = 0; n < entries; ++n) {
            unsigned type = descriptor.teletextType(n);
            if (type < 1 || type > 5) continue;
            unsigned magazine = descriptor.magazineNumber(n);
            unsigned page = descriptor.pageNumber(n);
            // An initial page that is no decimal page number (or past 163 in magazine 1) means
            // the magazine's own start page.
            if (type == 1 && (page >= 0x9A || (magazine == 1 && page > 0x63))) page = 0;
            m_teletext->updateTeletextStreamRecords(it.pid(), descriptor.langCode(n), magazine, page, type);
        }
    }
    ServiceComponent copy = request;
    bool matched = ServiceComponentPmtMatcher().matchComponent(pmt, request, copy);
    unsigned pid = copy.pid;
    LanguageCode language = copy.language;
    if (!m_teletext->findMatchingSource(pid, language)) return;
    copy.pid = pid;
    copy.language = language;
    if (!matched) {
        copy.type = ServiceComponent::TELETEXT;
        copy.componentTag = ServiceComponent::UNTAGGED;
        copy.autoSelected = true;
        matchAgainByPid(pmt, copy);
    }
    result = copy;
}

void ServiceRunner::stopChangedComponents(const PMT& pmt, unsigned programNumber, const ArrayOfServiceComponent& chosen) {
    if (pmt.programNo() == programNumber && m_clock != nullptr && pmt.pcrPid() != m_clock->getPcrPid()) clearPcr();
    for (const ServiceComponent& c : chosen) {
        if (c.programNumber != pmt.programNo()) continue;
        switch (c.type) {
            case ServiceComponent::VIDEO: {
                if (m_decoderSet == DECODER_SET_NONE || m_client == nullptr) break;
                unsigned pid = m_client->getVideoPid(m_decoderSet);
                unsigned type = m_client->getVideoStreamType(m_decoderSet);
                if ((pid != NO_PID && pid != c.pid) || (type != 0 && type != c.streamType)) stopVideoComponent(true);
                break;
            }
            case ServiceComponent::AUDIO: {
                if (m_decoderSet == DECODER_SET_NONE || m_audio == nullptr) break;
                unsigned pid = m_audio->getAudioPid();
                if (pid != NO_PID &&
                    (pid != c.pid || comparableAudioType(m_audio->getAudioType()) != comparableAudioType(mappedAudioType(c)))) {
                    stopAudioComponent();
                }
                break;
            }
            case ServiceComponent::SUBTITLE:
                if (m_subtitles != nullptr && m_subtitles->getSubtitlePid() != NO_PID && m_subtitles->getSubtitlePid() != c.pid) {
                    stopSubtitleComponent();
                }
                break;
            case ServiceComponent::TELETEXT:
                if (m_decoderSet == DECODER_SET_NONE || m_teletext == nullptr) break;
                if (m_teletext->getTeletextPid() != NO_PID && m_teletext->getTeletextPid() != c.pid) stopTeletextComponent();
                break;
            default:
                break;
        }
    }
}

void ServiceRunner::playComponents(const PMT& pmt, unsigned programNumber, const ArrayOfServiceComponent& chosen,
                                   ArrayOfServiceComponent& started) {
    if (chosen.size() == 0) return;
    if (pmt.programNo() == programNumber) setPcr(pmt.pcrPid());
    for (const ServiceComponent& c : chosen) {
        bool ok = false;
        if (c.type == ServiceComponent::VIDEO) {
            ok = startVideoComponent(c);
            if (ok) m_componentInfo.setVideoComponentInfo(c.pid);
        } else if (c.programNumber == pmt.programNo()) {
            switch (c.type) {
                case ServiceComponent::AUDIO:
                    ok = startAudioComponent(c);
                    if (ok && m_audio != nullptr) {
                        ArrayOfAudioSource sources;
                        m_audio->getAvailableSources(sources);
                        m_componentInfo.setAudioComponentInfo(sourcesOf(sources), c.pid, c.streamType);
                    }
                    break;
                case ServiceComponent::SUBTITLE:
                    ok = startSubtitleComponent(c);
                    if (ok && m_subtitles != nullptr) {
                        MultiLanguageComponent sources;
                        m_subtitles->getAvailableSources(sources);
                        m_componentInfo.setSubtitlesComponentInfo(sourcesOf(sources), c.pid, c.streamType);
                    }
                    break;
                case ServiceComponent::TELETEXT:
                    ok = startTeletextComponent(c);
                    if (ok && m_teletext != nullptr) {
                        MultiLanguageComponent sources;
                        m_teletext->getAvailableSources(sources);
                        m_componentInfo.setTeletextComponentInfo(sourcesOf(sources), c.pid, c.streamType);
                    }
                    break;
                default:
                    break;
            }
        }
        if (ok) started.push_back(c);
    }
    updateServiceInfo();
}

bool ServiceRunner::startVideoComponent(const ServiceComponent& c) {
    if (m_decoderSet == DECODER_SET_NONE) return true;
    if (m_client == nullptr) return false;
    m_currentVideo = c;
    m_client->setTransportStreamSource(m_decoderSet, m_deviceSource);
    bool ok = m_client->startDVBVideo(m_decoderSet, c.pid, c.streamType);
    m_client->showVideo(m_decoderSet);
    return ok;
}

bool ServiceRunner::startAudioComponent(const ServiceComponent& c) {
    if (m_audio == nullptr) return false;
    if (m_decoderSet == DECODER_SET_NONE) return true;
    m_currentAudio = c;
    m_audio->setTransportStreamSource(m_deviceSource);
    if (c.autoSelected) return m_audio->startSelectedDVBAudio(nullptr);
    return m_audio->startDVBAudio(c.pid, mappedAudioType(c), nullptr);
}

bool ServiceRunner::startSubtitleComponent(const ServiceComponent& c) {
    if (m_subtitles == nullptr) return false;
    m_subtitles->selectSourceOverride(c.autoSelected ? NO_PID : c.pid, c.language);
    bool ok = m_subtitles->subtitleSelectSource(m_subtitleDeviceSource);
    if (m_teletext != nullptr) m_teletext->setTransportStreamSource(m_deviceSource);
    m_owner.requestSubtitleStart();
    if (m_teletext != nullptr) return m_teletext->teletextSelectSource(m_subtitleDeviceSource);
    return ok;
}

bool ServiceRunner::startTeletextComponent(const ServiceComponent& c) {
    if (m_teletext == nullptr || m_decoderSet == DECODER_SET_NONE) return true;
    m_teletext->setTransportStreamSource(m_deviceSource);
    if (c.autoSelected) return m_teletext->teletextStart();
    return m_teletext->teletextStart(c.pid, c.language);
}

void ServiceRunner::stopVideoComponent(bool hide) {
    if (m_decoderSet != DECODER_SET_NONE && m_client != nullptr) {
        m_currentVideo = ServiceComponent();
        if (hide) m_client->hideVideo(m_decoderSet);
        m_client->stopVideo(m_decoderSet);
        m_client->resetAFD(m_decoderSet);
        m_componentInfo.resetVideoComponent();
    }
    updateServiceInfo();
}

void ServiceRunner::stopAudioComponent() {
    if (m_decoderSet != DECODER_SET_NONE && m_audio != nullptr) {
        m_currentAudio = ServiceComponent();
        m_audio->stopAudio(true);
        m_componentInfo.resetAudioComponent();
    }
    updateServiceInfo();
}

void ServiceRunner::stopSubtitleComponent() {
    m_owner.requestSubtitleStop();
    m_componentInfo.resetSubtitlesComponent();
    updateServiceInfo();
}

void ServiceRunner::stopTeletextComponent() {
    if (m_teletext != nullptr) m_teletext->teletextStop();
    m_componentInfo.resetTeletextComponent();
    updateServiceInfo();
}

void ServiceRunner::stopAudioAndVideo() {
    if (m_decoderSet == DECODER_SET_NONE) return;
    if (m_client != nullptr) {
        m_client->hideVideo(m_decoderSet);
        m_client->stopVideo(m_decoderSet);
    }
    m_componentInfo.resetVideoComponent();
    if (m_audio != nullptr) {
        m_currentAudio = ServiceComponent();
        m_audio->stopAudio(true);
        m_componentInfo.resetAudioComponent();
    }
    clearPcr();
}

void ServiceRunner::stopUnspecifiedComponents(const ArrayOfServiceComponent& list, bool hideVideo) {
    if (findComponent(list, ServiceComponent::SUBTITLE) == nullptr && m_subtitles != nullptr && m_subtitles->getSubtitlePid() != NO_PID) {
        stopSubtitleComponent();
    }
    if (findComponent(list, ServiceComponent::TELETEXT) == nullptr && m_teletext != nullptr && m_teletext->getTeletextPid() != NO_PID) {
        stopTeletextComponent();
    }
    if (findComponent(list, ServiceComponent::VIDEO) == nullptr) stopVideoComponent(hideVideo);
    if (findComponent(list, ServiceComponent::AUDIO) == nullptr && m_audio != nullptr && m_audio->getAudioPid() != NO_PID) {
        stopAudioComponent();
    }
}

void ServiceRunner::stopComponents(bool hideVideo) {
    stopUnspecifiedComponents(ArrayOfServiceComponent(), hideVideo);
    clearPcr();
    m_componentInfo.resetAllComponentData();
    updateServiceInfo();
}

const ServiceComponent* ServiceRunner::findComponent(const ArrayOfServiceComponent& list, ServiceComponent::Type type) {
    for (const ServiceComponent& c : list) {
        if (c.type == type) return &c;
    }
    return nullptr;
}

bool ServiceRunner::clockInUse() const { return m_decoderSet != DECODER_SET_NONE && m_audio != nullptr && m_clock != nullptr; }

void ServiceRunner::setPcr(unsigned pid) {
    m_pcrPid = pid;
    m_componentInfo.setPcrComponentInfo(pid);
    if (clockInUse()) {
        m_clock->setTransportStreamSource(m_deviceSource);
        m_clock->setPcrPid(pid);
    }
}

void ServiceRunner::clearPcr() {
    m_pcrPid = NO_PID;
    if (clockInUse()) m_clock->clearPcrPid();
    m_componentInfo.resetPcrComponent();
    updateServiceInfo();
}

void ServiceRunner::updateServiceInfo() {
    if (m_componentInfo == m_publishedInfo) return;
    m_serviceInfoPublisher.serviceInfoUpdate(static_cast<int>(m_deviceSource), m_decoderSet, m_componentInfo.videoComponent(),
                                             m_currentVideo.streamType, m_componentInfo.pcrComponent(), m_componentInfo.audioComponent(),
                                             m_componentInfo.subtitlesComponent(), m_componentInfo.teletextComponent());
    m_publishedInfo = m_componentInfo;
}

bool ServiceRunner::cannotDescramble(const CountedPointerOfPMT& pmt, bool replacedService, ServiceReplacementType replacementType,
                                     DecodeStatus video, DecodeStatus audio, CAStackType&) {
    if (pmt.isNull()) return false;
    bool anyScrambled = false, scrambledVideo = false, scrambledAudio = false;
    bool clearMpegVideo = false, clearMpegAudio = false;
    for (PMTSubtableConstIterator it = pmt->begin(); it != pmt->end(); ++it) {
        unsigned st = it.streamType();
        if (hasCa(it)) {
            anyScrambled = true;
            if (isAudioStream(it)) {
                scrambledAudio = true;
            } else if (isVideoType(st)) {
                scrambledVideo = true;
            }
        } else {
            if (st == 1 || st == 2) clearMpegVideo = true;
            if (st == 3 || st == 4) clearMpegAudio = true;
        }
    }
    bool programmeCa = !pmt->caSystemDescriptor(0).isNull();
    unsigned country = m_country == COUNTRY_FROM_PROFILE ? static_cast<unsigned>(Profile_GetCountry()) : m_country;
    bool italy = country == COUNTRY_ITALY;

    bool videoVerdict = false;
    if (scrambledVideo) {
        if (italy || video == DECODE_NOT_REPORTED) {
            videoVerdict = !clearMpegVideo;
        } else {
            videoVerdict = video != DECODE_STARTED && video != DECODE_RESTARTED;
        }
    }
    bool audioVerdict = false;
    if (scrambledAudio) {
        if (italy || audio == DECODE_NOT_REPORTED) {
            audioVerdict = !clearMpegAudio;
        } else {
            audioVerdict = audio != DECODE_STARTED;
        }
    }
    bool programmeVerdict = programmeCa && !anyScrambled;
    bool result = videoVerdict || audioVerdict || programmeVerdict;

    if (replacedService && replacementType == REPLACEMENT_CA && !programmeVerdict) {
        bool decodable = (!anyScrambled && !programmeCa) || (scrambledVideo && clearMpegVideo) || (scrambledAudio && clearMpegAudio);
        if (decodable) m_owner.activate(ServiceSelectionParameters(m_logicalServiceHandle, nullptr), m_audio, m_clock, m_decoderSet);
    }
    return result;
}

bool ServiceRunner::updateScrambledStatus(const CountedPointerOfPMT& pmt, bool replacedService, ServiceReplacementType replacementType,
                                          DecodeStatus video, DecodeStatus audio) {
    CAStackType stack = m_caStackType;
    bool verdict = cannotDescramble(pmt, replacedService, replacementType, video, audio, stack);
    if (!replacedService) m_cannotDescrambleActual = verdict;
    return verdict;
}

void ServiceRunner::selectVideoSource(const VideoSource& source) {
    m_videoSourceSelected = true;
    m_selectedVideoStream = source.stream();
}

void ServiceRunner::clearSelectedVideoSource() {
    m_videoSourceSelected = false;
    m_selectedVideoStream = VideoStream(NO_PID, 0);
}

void ServiceRunner::getAvailableVideoSources(VectorOfVideoSource& sources) const {
    for (const VideoStream& stream : m_videoStreams) sources.push_back(VideoSource(stream, stream == m_selectedVideoStream));
}
