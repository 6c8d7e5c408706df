/*
 * Keeps one session's stream list, boot information and mounted carousel in step with the PMTs and
 * sections that arrive, and reports MHEG applications and software updates to the engine. A PMT of
 * the current service is evaluated under the engine, session and stream locks; the availability
 * notices and hoover filter changes it calls for are noted there and carried out after the locks
 * are released. The UNT PID, the current carousel id and the download flags tie the PMT handling
 * to the mounting of SSU carousels. Methods that use the parts need a successful initialise first.
 */
#include "slx/dsmcc/DsmccSession.h"

#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccSessionEngine.h"
#include "slx/dsmcc/AnyOadFactory.h"
#include "slx/dsmcc/AnySoftwareUpdateMonitor.h"
#include "slx/dsmcc/AnySsuPartImageOpenStrategy.h"
#include "slx/dsmcc/AnyUkOadDetector.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"
#include "slx/dsmcc/DsmccOadClient.h"
#include "slx/dsmcc/DsmccSoftwareUpdateNotifier.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccPmtProcessor.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/MhegBiopHeaderContextParser.h"
#include "slx/dsmcc/PreferredBootPidSelector.h"
#include "slx/dsmcc/ReportError.h"
#include "slx/dsmcc/ServiceLevelSignal.h"
#include "slx/dsmcc/UkMhegPmtProcessor.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("dsmcc", false);

namespace {
// A loadable DSM-CC message header (protocol discriminator 0x11) with message id 0x1006.
bool isDsiMessage(const unsigned char* section) {
    // The section length does not count the first three bytes, hence the 3.
    const unsigned length = ((unsigned(section[1]) & 0x0Fu) << 8 | section[2]) + 3;
    // The message follows the eight bytes of section header. At least 12 bytes are required
    // because the message id is read from bytes 10 and 11.
    return length >= 12 && section[8] == 0x11 && ((unsigned(section[10]) << 8) | section[11]) == 0x1006;
}
}  // namespace

DsmccSession::DsmccSession(DsmccTransportStream& stream, AnyDiruHost& host, AnyDsmccSessionEngine& engine)
    : m_sourceId(stream.sourceId()), m_host(host), m_engine(engine), m_transportStream(&stream) {}

DsmccSession::~DsmccSession() { destroy(); }

bool DsmccSession::initialise(AnyOadFactory& oadFactory) {
    // Set before the first step that can fail, so that destroy also cleans up after an initialise
    // that stopped halfway.
    m_built = true;
    if (!m_mutex.initialise() || !m_observers.initialise()) return false;
    m_contextParser.reset(new (std::nothrow) MhegBiopHeaderContextParser(m_locator, m_host));
    m_sls.reset(new (std::nothrow) ServiceLevelSignal(*m_transportStream, *this));
    m_mhegProcessor.reset(new (std::nothrow) UkMhegPmtProcessor);
    m_selector.reset(new (std::nothrow) PreferredBootPidSelector);
    m_pmtProcessor.reset(new (std::nothrow) DsmccPmtProcessor);
    // The order of the tests matters: each pointer is checked before initialise is called on it.
    // The PMT processor borrows the selector and the MHEG processor, so destroy resets it before
    // them.
    bool ok = m_contextParser && m_sls && m_sls->initialise() && m_mhegProcessor && m_selector && m_pmtProcessor &&
              m_pmtProcessor->initialise(this, m_selector.get(), m_mhegProcessor.get());
    if (ok) {
        m_carousel.reset(new (std::nothrow) Carousel(m_contextParser.get(), *m_transportStream, *m_transportStream,
                                                     *this, *this));
        ok = m_carousel != nullptr;
    }
    if (ok) {
        // The parts from here on are handed references to earlier ones, so each step runs only if
        // the previous one succeeded.
        m_ssuStrategy.reset(oadFactory.createSsuOpenStrategy(*m_transportStream, *m_carousel));
        m_notifier.reset(new (std::nothrow) DsmccSoftwareUpdateNotifier(*m_transportStream));
        ok = m_ssuStrategy && m_notifier;
    }
    if (ok) {
        m_detector.reset(oadFactory.createUkOadDetector(*m_notifier));
        ok = m_detector != nullptr;
    }
    if (ok) {
        m_monitor.reset(oadFactory.createSoftwareUpdateMonitor(*m_detector, *m_notifier, *m_transportStream));
        ok = m_monitor && m_monitor->initialise();
    }
    if (!ok) destroy();
    return ok;
}

void DsmccSession::destroy() {
    // Makes a second call harmless, such as the destructor's after a failed initialise.
    if (!m_built) return;
    m_built = false;
    // Missing when initialise failed early; then no observer or filter of this session needs to be
    // withdrawn.
    if (m_sls) {
        m_transportStream->deregisterPmtObserver();
        m_transportStream->cancelAllFilters(m_sls.get());
    }
    cancelEnhancedSsuCarouselFilter();
    // The module tables go first: what they drop while its files are open comes to the garbage
    // list, which is emptied before the carousel the modules name goes.
    m_transportStream->clearElementaryStreamListWithLock();
    m_garbage.clear();
    m_sls.reset();
    m_carousel.reset();
    m_ssuStrategy.reset();
    // The monitor was given the detector and the notifier, and the detector was given the
    // notifier, so they go in the reverse order of their creation.
    m_monitor.reset();
    m_detector.reset();
    m_notifier.reset();
    m_contextParser.reset();
    m_pmtProcessor.reset();
    m_selector.reset();
    m_mhegProcessor.reset();
    // The client is not owned here; only the pointer is dropped.
    m_oadClient = nullptr;
    m_observers.terminate();
    m_mutex.terminate();
}

void DsmccSession::configure(const DsmccCarouselSelectionOptions& options) {
    m_options = options;
    m_selector->configure(options);
    // Lets the data service notice go out once more under the new options.
    m_dataServiceNotified = false;
}

void DsmccSession::freeResources() {
    // The sources of PMTs and sections are withdrawn before the state they feed is cleared.
    m_transportStream->deregisterPmtObserver();
    m_transportStream->cancelAllFilters(m_sls.get());
    m_transportStream->clearAllPmts();
    cancelEnhancedSsuCarouselFilter();
    clearActivePmt();
    clearNetworkBootInfo();
    clearServiceBootInfo();
    m_monitor->clear();
    m_monitor->stopMonitoring();
    clearCarousel();
    m_downloadInProgress = false;
    // Without this the next download could not send its service, as sendDownloadDvbService sends
    // once per download.
    m_downloadServiceSent = false;
    m_pmtProcessor->setPmtProcessed(false);
}

// Takes the session mutex, which also covers getNetworkBootInfo and the PMT processing, where this
// information is read and replaced.
void DsmccSession::clearNetworkBootInfo() {
    ZidadMutexLock lock(m_mutex);
    m_networkBootInfo.clear();
    if (m_options.keepApplicationRunning()) m_networkBootInfo.ignoreNextVersionChange();
}

void DsmccSession::clearServiceBootInfo() { m_sls->clearServiceBootInfo(m_options.keepApplicationRunning()); }

// A running application keeps waiting for its files (operation 1); otherwise every wanted file is
// reported and dropped (0), as updateCurrentCarousel keeps them while the application runs.
void DsmccSession::clearCarousel() { m_carousel->clearCarousel(m_options.keepApplicationRunning() ? 1 : 0); }

bool DsmccSession::matchCarousel(int serviceIndex, const DsmccCarouselSelectionOptions& options) const {
    if (serviceIndex != m_serviceIndex) return false;
    // The numbers compared below are carouselType values of DsmccPmtProcessor: 3 over-air
    // download, 4 UK MHEG, 5 HbbTV, 6 DVB object carousel.
    const int type = m_carousel->getMountedCarouselType();
    switch (options.selection()) {
        case DsmccCarouselSelectionOptions::kAny:
        case DsmccCarouselSelectionOptions::kKeepCurrent:
            return type != 0;
        case DsmccCarouselSelectionOptions::kObjectCarousel:
            return type == 6;
        case DsmccCarouselSelectionOptions::kUkMheg:
            return type == 4;
        case DsmccCarouselSelectionOptions::kOverAirDownload:
            return type == 3;
        case DsmccCarouselSelectionOptions::kHbbTV:
            return type == 5;
        case DsmccCarouselSelectionOptions::kCarouselId:
            // -1 stands for no current carousel, so an option value of -1 must not match it.
            return m_currentCarouselId != -1 && m_currentCarouselId == options.value();
        case DsmccCarouselSelectionOptions::kComponentTag: {
            // A component tag matches when it leads to the PID of the boot stream. With the tag on
            // 0x101 and the boot stream on 0x100 the result is false; 0x2000 means that no PID was
            // found.
            unsigned bootPid = 0x2000;
            if (!m_transportStream->getBootPid(bootPid)) return false;
            unsigned tagPid = m_transportStream->lookupAssociationTagInPmt(unsigned(options.value()), true);
            return tagPid != 0x2000 && tagPid == bootPid;
        }
        default:
            return false;
    }
}

void DsmccSession::dsiNotification(unsigned pid) { m_observers.dsiNotification(m_serviceIndex, pid); }

void DsmccSession::scheduleModuleForDeletion(std::unique_ptr<Module> module) { m_garbage.add(std::move(module)); }

// A module dropped while its files are open waits on the garbage list, so the closing of such a
// file has to be reported to it there.
bool DsmccSession::checkForModuleOnGarbageList(BIOP_File* file) {
    Module* module = m_garbage.find(file);
    if (!module) return false;
    module->informCloseFile(file);
    return true;
}

void DsmccSession::clearGarbageModules() { m_garbage.clearUnlocked(); }

bool DsmccSession::closeFile(BIOP_File* file) {
    // The garbage list is tried only when the carousel does not know the file.
    return m_carousel->informCloseFile(file) || checkForModuleOnGarbageList(file);
}

void DsmccSession::startSoftwareUpdateMonitor() { m_monitor->startMonitoring(); }

bool DsmccSession::lookupDeferredAssociationTag(unsigned tag, DIRU_DVBService& service) {
    return m_pmtProcessor->lookupDeferredAssociationTag(tag, service);
}

bool DsmccSession::isPmtProcessed() const { return m_pmtProcessor->isPmtProcessed(); }

void DsmccSession::setPmtProcessed(bool processed) { m_pmtProcessor->setPmtProcessed(processed); }

void DsmccSession::clearCurrentServicePmtInfo() { m_pmtProcessor->clearCurrentServicePmtInfo(); }

ElementaryStream* DsmccSession::getElementaryStream(unsigned pid) { return m_transportStream->getElementaryStream(pid); }

UpdateNotificationTable* DsmccSession::getUpdateNotificationTable() {
    return m_monitor->getUpdateNotificationTable(m_untPid);
}

// Takes the monitor's semaphore itself, whereas attemptToMountEnhancedSsuCarousel already holds it
// and asks the monitor directly.
int DsmccSession::ssuUntStatus() {
    if (m_untPid == 0x2000) return 0;
    ZidadMutexLock monitorLock(m_monitor->getSemaphore());
    return m_monitor->getUntStatus(m_untPid);
}

bool DsmccSession::readSsuDsi(const unsigned char* body, unsigned length, int carouselType,
                              unsigned& diiTransactionId) {
    return m_monitor->readSsuDsi(body, length, carouselType, m_untPid, diiTransactionId);
}

int DsmccSession::mountedCarouselType() { return m_carousel->getMountedCarouselType(); }

// Tells the OAD client, once per download, which service carries the update. True does not prove
// that the service was sent: it is also returned while the UNT status is other than 1. False means
// no download, no client, already sent, or a location that could not be resolved.
bool DsmccSession::sendDownloadDvbService() {
    // Loaded once, so that the pointer tested is the pointer used even if another thread changes
    // the member.
    DsmccOadClient* client = m_oadClient.load();
    if (!m_downloadInProgress || !client || m_downloadServiceSent) return false;
    if (m_monitor->getUntStatus(m_untPid) != 1) return true;
    unsigned tag = 0;
    DIRU_DVBService service{-1, -1, -1, -1};
    // The UNT gives an association tag, and the first descriptor loop of the current PMT
    // translates it into a service.
    if (!m_monitor->getSsuLocationAssociationTag(m_untPid, tag) || !lookupDeferredAssociationTag(tag, service))
        return false;
    client->downloadService(service);
    // Set only after a real send, so a failed lookup can be tried again.
    m_downloadServiceSent = true;
    return true;
}

void DsmccSession::startEnhancedSsuCarouselFilter(unsigned pid) {
    // At most one such filter exists at a time, and 0x2000 is no PID to filter on.
    if (m_transportStream->isFilteringSuspended() || m_enhancedFilter || pid == 0x2000) return;
    DIRU_FilterDescription description;
    description.pid = pid;
    // The table id must match, while the table id extension and version are left open, so 0x3B
    // sections of whatever version pass.
    description.tableIdAny = 0;
    description.tableId = 0x3B;
    description.extensionAny = 1;
    description.versionAny = 1;
    m_enhancedFilter = m_transportStream->requestSectionFilter(description);
}

void DsmccSession::cancelEnhancedSsuCarouselFilter() {
    if (!m_enhancedFilter) return;
    m_transportStream->cancelSectionFilter(m_enhancedFilter);
    // Cleared so that a repeated cancel does nothing and a later start can request a new filter.
    m_enhancedFilter = nullptr;
}

// Follows the UNT to the carousel that holds the update and filters on it. The result is 0 when a
// filter already exists, the UNT status is 0 or the start has just been asked for; it is 4000 when
// the status is 2 or the location leads to no PID of this service.
unsigned DsmccSession::attemptToMountEnhancedSsuCarousel() {
    // Held to the end, so that the status and the tag come from the same state of the UNT.
    ZidadMutexLock monitorLock(m_monitor->getSemaphore());
    if (m_enhancedFilter) return 0;
    const int status = m_monitor->getUntStatus(m_untPid);
    if (status == 0) return 0;
    unsigned tag = 0;
    if (status == 2 || !m_monitor->getSsuLocationAssociationTag(m_untPid, tag)) return 4000;
    unsigned pid = m_transportStream->lookupAssociationTagInPmt(tag, true);
    // The tag is not in this service's PMT, so the update may lie in another service, which is
    // offered to the download client instead.
    if (pid == 0x2000) {
        sendDownloadDvbService();
        return 4000;
    }
    m_transportStream->cancelAllFilters(m_sls.get());
    startEnhancedSsuCarouselFilter(pid);
    return 0;
}

// Returns the session to the state before a PMT was seen; -1 and 0x2000 stand for no carousel id
// and no UNT PID. Clearing the PMT processor also makes the next PMT count as the first, so it
// does not end an application.
void DsmccSession::clearActivePmt() {
    m_ssuInfoFound = false;
    m_ouiFound = false;
    m_enhancedSsu = false;
    m_carousel->setCarouselNotMounted();
    m_currentCarouselId = -1;
    m_untPid = 0x2000;
    m_pmtProcessor->clearCurrentServicePmtInfo();
    m_locator.reset();
    m_searchPending = false;
    m_transportStream->clearElementaryStreamList();
}

void DsmccSession::searchForMhegBootApp() {
    // Set before the request, so that a PMT arriving at once already finds the search pending. The
    // search itself runs in processPmt.
    m_searchPending = true;
    m_transportStream->requestPmtForService(m_dvbService.serviceId);
}

int DsmccSession::suspendFiltering() {
    // A download keeps its filters; the caller sees 0, the same as when the transport stream did
    // not suspend.
    if (m_downloadInProgress) return 0;
    m_monitor->suspendSoftwareUpdateFilters();
    return m_transportStream->suspendFilters(m_sls.get()) ? 1 : 0;
}

void DsmccSession::resumeFiltering() {
    int mode = Carousel::kHoover;
    {
        // Covers only the carousel calls. The mode is copied out, so that the filters are
        // restarted without the engine's lock.
        ZidadMutexLock lock(m_engine.mainMutex());
        m_carousel->restartSearchForTargetedModule();
        mode = m_carousel->getCarouselCurrentCollectionMode();
    }
    m_transportStream->resumeHooverAlwaysFilters(m_sls.get(), hasCacheExceededLimit());
    if (mode == Carousel::kControl) m_transportStream->startHooverForControlSections();
    m_monitor->resumeSoftwareUpdateFilters();
}

bool DsmccSession::getNetworkBootInfo(unsigned& length, unsigned char*& bytes) {
    ZidadMutexLock lock(m_mutex);
    return m_networkBootInfo.getBootInfo(length, bytes);
}

void DsmccSession::processSection(const unsigned char* section, unsigned pid) {
    // Sections with table id 0x3D, the DSM-CC stream descriptors, are not carousel data.
    if (!section || section[0] == 0x3D) return;
    ZidadMutexLock lock(m_engine.mainMutex());
    ElementaryStream* stream = m_transportStream->getElementaryStream(pid);
    // A section waits in the queue before it gets here, and its PID may have left the stream list
    // meanwhile.
    if (!stream) return;
    // A DSI (table 0x3B, DSM-CC message 0x1006) on the boot stream is told to the observer.
    if (!m_downloadInProgress && stream->isBootPid() && section[0] == 0x3B && isDsiMessage(section))
        dsiNotification(pid);
    // The stream takes the section first; the carousel then acts on the status this gives.
    unsigned status = stream->AcceptNewSection(section, this);
    m_carousel->newSectionReceived(status);
}

void DsmccSession::processPmt(int programNumber, std::vector<unsigned char> pmt, int numberOfPmtsInPat) {
    // The store takes over the vector by move, but the bytes are needed again below.
    std::vector<unsigned char> copy = pmt;
    // Counted before this PMT is stored. With three PMTs in the PAT, the monitor sees those that
    // arrive at counts 0, 1 and 2; from a count of 3 on, updates no longer go to it.
    const unsigned stored = m_transportStream->getNumberOfStoredPmts();
    m_transportStream->processChangedPmt(std::move(pmt));
    if (!m_downloadInProgress && programNumber == m_dvbService.serviceId) processPmtForCurrentService(copy);
    if (numberOfPmtsInPat > 0 && stored < unsigned(numberOfPmtsInPat)) {
        unsigned value = 0x2000;
        bool found = m_monitor->processChangedPmt(copy.data(), unsigned(copy.size()), m_downloadInProgress, value);
        DsmccOadClient* client = m_oadClient.load();
        if (found && m_downloadInProgress && client) client->potentialService(value, copy);
    }
    // Taken only now, because processPmtForCurrentService above locks the same mutex itself and
    // makes some of its calls without it.
    ZidadMutexLock lock(m_engine.mainMutex());
    if (m_searchPending) {
        // A search asked for starts afresh: the application found before has ended (its Quit, a
        // standby, a CI application withdrawn), and the gateway may name another one by now.
        m_locator.reset();
        searchBootApplication(*m_carousel);
        m_searchPending = false;
    }
}

void DsmccSession::processPmtRemoved(int programNumber) {
    // Only the loss of the current service matters here; a removal for another program changes no
    // state.
    if (programNumber != m_dvbService.serviceId) return;
    {
        ZidadMutexLock lock(m_engine.mainMutex());
        clearActivePmt();
    }
    // Called after the block above has released the engine's lock.
    m_engine.mhegTerminateApplication(false, false);
}

// Works in steps: evaluate the PMT under the locks, send the notices and change the filters
// without them, then lock again to rebuild the carousel if the stream list was replaced.
void DsmccSession::processPmtForCurrentService(const std::vector<unsigned char>& pmt) {
    const bool mhegFlag = m_engine.mhegEnabled() && m_engine.usingDsmccForMhegFileSystem();
    int notification = 0, filterOperation = 0;
    bool changed = false;
    {
        // The order is engine, session, stream. Code that takes more than one of these has to keep
        // it, or two threads can block each other.
        ZidadMutexLock engineLock(m_engine.mainMutex());
        ZidadMutexLock sessionLock(m_mutex);
        ZidadMutexLock streamLock(m_transportStream->getMutex());
        changed = processPmtInner(pmt, mhegFlag, notification, filterOperation);
        if (m_networkBootInfo.infoChanged()) m_engine.mhegNetworkBootInfo(m_networkBootInfo.action());
    }
    if (mhegFlag && notification == 1) m_engine.mhegSendNotifyMhegAvailable(0);
    if (mhegFlag && notification == 2) m_engine.mhegSendNotifyMhegAvailable(1);
    // processPmtInner chooses the number: 1 starts the hoover filters, 2 starts and then stops, 3
    // only stops, 4 sets the service level signal filter and 0 changes nothing.
    switch (filterOperation) {
        case 1:
            m_transportStream->startHooverAlwaysForAllSections();
            break;
        case 2:
            m_transportStream->startHooverAlwaysForAllSections();
            m_transportStream->stopHooverForSections();
            break;
        case 3:
            m_transportStream->stopHooverForSections();
            break;
        case 4:
            m_transportStream->setServiceLevelSignalFilter();
            break;
        default:
            break;
    }
    if (changed) {
        ZidadMutexLock lock(m_engine.mainMutex());
        // The cache is emptied before updateCurrentCarousel attaches the new streams to it, and
        // the service gateway is requested once the carousel has been set up for the boot stream.
        m_engine.cacheManager().Reset();
        updateCurrentCarousel();
        m_carousel->startCollectingServiceGateway();
    }
    // The options and the notified flag change under the engine's lock (a boot search from
    // another thread reconfigures the session); the MHEG calls go out without it.
    bool notifyDataService = false;
    int serviceIndex = 0;
    {
        ZidadMutexLock lock(m_engine.mainMutex());
        if (mhegFlag && m_options.keepApplicationRunning() && notification == 1 && !m_dataServiceNotified) {
            // Marked under the lock, so that two threads cannot both decide to notify. The mark
            // stays until configure clears it.
            m_dataServiceNotified = true;
            notifyDataService = true;
            serviceIndex = m_serviceIndex;
        }
    }
    if (notifyDataService) {
        m_engine.mhegGotDataService(serviceIndex);
        m_engine.mhegNonDestructiveTuneOK();
    }
}

// Expects the engine, session and stream locks to be held by the caller. Applies one PMT to the
// session and returns true if the stream list was replaced, in which case the caller has to
// rebuild the carousel.
bool DsmccSession::processPmtInner(const std::vector<unsigned char>& pmt, bool mhegFlag, int& notification,
                                   int& filterOperation) {
    // Read first, because the processing below sets the flag.
    const bool processedBefore = m_pmtProcessor->isPmtProcessed();
    DsmccElementaryStreamList fresh;
    unsigned bootPid = 0x2000, carouselId = 0;
    bool bootSelected = false, mhegBoot = false, mhegCarouselIdFound = false;
    ServiceBootInfo serviceBootInfo;
    // A reference to the transport stream's own list, so the assignment further down installs the
    // new streams directly.
    DsmccElementaryStreamList& current = m_transportStream->getElementaryStreamList();
    int comparison = m_pmtProcessor->processPmtForCurrentService(pmt, current, fresh, bootPid, bootSelected,
                                                                 serviceBootInfo, mhegBoot, mhegCarouselIdFound,
                                                                 carouselId, m_sls.get());
    bool carouselChanged = false;
    if (mhegBoot && mhegCarouselIdFound) {
        // While an application is to keep running, a new id is taken over without counting as a
        // change. Going from 7 to 9 then just stores 9.
        if (int(carouselId) != m_currentCarouselId && !m_options.keepApplicationRunning()) carouselChanged = true;
        m_currentCarouselId = int(carouselId);
    } else if (m_currentCarouselId != -1) {
        // Losing the carousel id counts as a change even if the application was to keep running.
        m_currentCarouselId = -1;
        carouselChanged = true;
    }
    if (m_sls->setServiceBootInfo(serviceBootInfo)) filterOperation = 4;
    if (comparison == DsmccPmtProcessor::kDifferent) {
        m_transportStream->clearElementaryStreamListWithLock();
        current = std::move(fresh);
        if (!bootSelected) {
            // No boot stream is wanted any more, so an application that runs from the carousel has
            // lost its file system.
            if (m_engine.usingDsmccForMhegFileSystem()) carouselChanged = true;
        } else if (!m_engine.targetSpecificModules() && !isDownloadInProgress()) {
            filterOperation = 1;
        }
    } else if (comparison == DsmccPmtProcessor::kBootPidMoved) {
        const BIOP_ID* gateway = m_carousel->getServiceGateway();
        if (gateway) {
            // The gateway's identifier contains the PID, so a copy with the new PID replaces it;
            // the carousel itself stays mounted.
            BIOP_ID moved = *gateway;
            moved.SetPid(bootPid);
            m_carousel->setServiceGateway(moved);
        }
    }
    if (mhegFlag) {
        // The first PMT after a clear has nothing to be compared with, so it does not end an
        // application.
        if (carouselChanged && processedBefore) {
            m_engine.mhegTerminateApplication(false, false);
            m_locator.reset();
        }
        if (!isDownloadInProgress()) notification = bootSelected && mhegBoot ? 1 : 2;
    }
    // Joins the earlier choice with the comparison. A different list turns 1 into 2 and other
    // values into 3, a moved boot PID gives 1, and only an unchanged list leaves the earlier 4 or
    // 0 in place.
    if (comparison == DsmccPmtProcessor::kDifferent)
        filterOperation = filterOperation == 1 ? 2 : 3;
    else if (comparison == DsmccPmtProcessor::kBootPidMoved)
        filterOperation = 1;
    return comparison == DsmccPmtProcessor::kDifferent;
}

void DsmccSession::updateCurrentCarousel() {
    m_carousel->clearCarousel(m_options.keepApplicationRunning() ? 1 : 2);
    ElementaryStream* boot = nullptr;
    // If several streams carry the boot mark, the first one in the list counts.
    for (auto& stream : m_transportStream->getElementaryStreamList())
        if (!boot && stream->isBootPid()) boot = stream.get();
    // The modules of every stream belong to the carousel the boot stream mounts.
    for (auto& stream : m_transportStream->getElementaryStreamList())
        stream->attachCarousel(*m_carousel, m_engine.cacheManager(), boot ? boot->carouselType() : stream->carouselType(),
                               boot ? boot->carouselId() : stream->carouselId(), this);
    // Without a boot stream the streams are attached with their own type and id, and the carousel
    // is not initialised.
    if (boot) m_carousel->initialise(boot->carouselId(), boot->carouselType(), m_serviceIndex);
}

// Only notes what is due. The marks stay set until doHouseKeeping has done the work, so a late
// call loses nothing.
bool DsmccSession::anyHouseKeepingNeeded(ZIDAD_Time_t now) {
    if (ZIDAD_TimeSubtract(now, m_lastUnavailable) >= 2000) m_dueUnavailable = true;
    if (ZIDAD_TimeSubtract(now, m_lastTimeout) > 4000) m_dueTimeout = true;
    // Compares whole thousands instead of the time elapsed: with the last run at 5990, a call at
    // 6010 is already due.
    if (now / 1000 != m_lastActions / 1000) m_dueActions = true;
    return m_dueUnavailable || m_dueTimeout || m_dueActions;
}

// The order within the timeout step matters: timed-out modules are checked first, then each
// assembler gives up its garbage, and the session's garbage list is emptied last.
void DsmccSession::doHouseKeeping(ZIDAD_Time_t now) {
    if (m_dueTimeout) {
        m_carousel->checkForTimedOutModules();
        for (auto& stream : m_transportStream->getElementaryStreamList())
            if (stream->assembler()) stream->assembler()->collectGarbage();
        m_garbage.clearUnlocked();
        m_dueTimeout = false;
        m_lastTimeout = now;
    }
    if (m_dueActions) {
        m_carousel->checkPendingModuleActions();
        m_dueActions = false;
        m_lastActions = now;
    }
    if (m_dueUnavailable) {
        m_carousel->checkForUnavailableFiles();
        m_dueUnavailable = false;
        m_lastUnavailable = now;
    }
}

bool DsmccSession::servesMhegFileSystem() const { return m_engine.usingDsmccForMhegFileSystem(); }

// Called during PMT extraction for each data broadcast id 0x000A. The state lasts across the
// streams of a PMT and across PMTs, until clearActivePmt resets it.
bool DsmccSession::ssuDataBroadcastIdFound(unsigned pid, const unsigned char* descriptor, unsigned length,
                                           int& type) {
    m_ssuInfoFound = true;
    type = 0;
    // Once a type 1 entry has been accepted, later descriptors are not parsed; they report success
    // with type 0, which leaves the type of their stream alone.
    if (m_ouiFound && !m_enhancedSsu) return true;
    const bool found = DsmccPmtProcessor::processSSUinfoStruct(m_host, descriptor, length, type);
    m_ouiFound = found;
    if (found && type == 2) {
        // Remembers the stream that carries the UNT; the monitor is asked about this PID from now
        // on.
        m_untPid = pid;
        m_enhancedSsu = true;
        m_carousel->setCarouselMounted(2);
    } else if (found && type == 1) {
        m_enhancedSsu = false;
        m_carousel->setCarouselMounted(0);
    } else if (!found && m_enhancedSsu) {
        // An unsuitable descriptor does not undo an enhanced SSU found before. If PID 0x200 gave
        // type 2 and 0x201 gives nothing, the UNT PID stays 0x200 and only this call returns
        // false.
        m_ouiFound = true;
        type = 0;
    }
    return found;
}

void DsmccSession::mhegTerminateApplication(bool flag1, bool flag2) { m_engine.mhegTerminateApplication(flag1, flag2); }

bool DsmccSession::hasCacheExceededLimit() const { return m_engine.cacheManager().HasCacheExceededLimit(); }

unsigned DsmccSession::lookupPidFromAssociationTag(unsigned tag, bool lock) {
    return m_transportStream->lookupAssociationTagInPmt(tag, lock);
}

bool DsmccSession::lookupServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) {
    return m_pmtProcessor->lookupDeferredAssociationTag(tag, service);
}

CacheManager& DsmccSession::cacheManager() { return m_engine.cacheManager(); }

void DsmccSession::visitCache(DSMCC_Visitor& visitor) { m_engine.visitCache(visitor); }

void DsmccSession::setCarouselToTargetedMode() { m_engine.setCarouselToTargetedMode(); }

void DsmccSession::reportError(unsigned event, unsigned detail) { ReportError::reportErrorToDiru(int(event), detail); }

bool DsmccSession::searchBootApplication(Carousel& carousel) { return m_locator.search(carousel, *this); }

// Asks for the same two engine conditions as mhegFlag in processPmtForCurrentService, and in
// addition that no download is running.
bool DsmccSession::bootSearchAllowed() {
    return m_engine.mhegEnabled() && m_engine.usingDsmccForMhegFileSystem() && !isDownloadInProgress();
}

void DsmccSession::bootApplicationFound(const char* path, int serviceIndex) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("boot application \"%s\" (service %d)\n", path, serviceIndex));
    m_engine.mhegSendBootAppAvailabilityMessage("~", path, serviceIndex);
}
