/*
 * Steers what the transport stream filters collect for the mounted carousel, and answers module
 * and file requests from what arrives. requestModule and requestDII queue what is missing; when a
 * needed description is absent the carousel goes to control mode, gotControlSection leaves that
 * mode once enough is known, and gotModule passes the filters on to the next request. Files that
 * cannot be opened yet wait on the wanted list, which newSectionReceived tries again as sections
 * come in. m_mode must agree with what the filters are doing, so most mode changes are paired with
 * filter calls, and only the tail of m_moduleRequests is ever targeted.
 */
#include "slx/dsmcc/Carousel.h"

#include "dsmcc_src/AnyModuleAction.h"
#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheRequestSSU.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/AnyCarouselEngine.h"
#include "slx/dsmcc/AnyDsmccStreamAssociations.h"
#include "slx/dsmcc/AnyFilterManager.h"
#include "slx/dsmcc/AnyModuleDatabase.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_carousel", false);

// The parser and the four references are borrowed: nothing here releases them, so they must
// outlive the carousel.
Carousel::Carousel(AnyBiopHeaderContextParser* parser, AnyFilterManager& filters, AnyModuleDatabase& modules,
                   AnyDsmccStreamAssociations& associations, AnyCarouselEngine& engine)
    : m_parser(parser), m_filters(filters), m_modules(modules), m_associations(associations), m_engine(engine) {}

// Operation 0 runs the call-backs of waiting file requests with null data, so the clients behind
// them must still exist when the carousel is destroyed.
Carousel::~Carousel() { clearLists(0); }

// Sets the identity and forgets the gateway and the PID table, but leaves the request lists,
// pending actions and wanted files alone; clearCarousel empties those. The mode is set without a
// call to the filters.
void Carousel::initialise(unsigned carouselId, int carouselType, int serviceIndex) {
    m_carouselId = carouselId;
    m_type = carouselType;
    m_serviceIndex = serviceIndex;
    m_mounted = false;
    m_gateway.reset();
    m_table.clear();
    m_gatewayModuleFound = false;
    m_mode = kHoover;
    m_resumeMode = kHoover;
}

void Carousel::setServiceGateway(const BIOP_ID& gateway) { m_gateway.reset(new BIOP_ID(gateway)); }

void Carousel::startCollectingServiceGateway() {
    // setToControlMode does nothing when the mode is already control. Setting hoover first makes
    // it program the filters again and record hoover as the mode to resume.
    m_mode = kHoover;
    setToControlMode();
    m_gatewayModuleFound = false;
}

void Carousel::clearCarousel(int wantedListOperation) {
    clearLists(wantedListOperation);
    m_mode = kHoover;
    setToControlMode();
    m_gatewayModuleFound = false;
}

// Any operation other than 0 or 2 leaves the wanted files waiting. Clearing m_actions destroys the
// pending actions without executing them.
void Carousel::clearLists(int wantedListOperation) {
    m_table.clear();
    m_gateway.reset();
    if (wantedListOperation == 0)
        clearListOfWantedFiles(false);
    else if (wantedListOperation == 2)
        clearListOfWantedFiles(true);
    m_moduleRequests.clear();
    m_diiRequests.clear();
    m_actions.clear();
}

Module* Carousel::findModule(unsigned moduleId, unsigned pid) { return m_modules.findModule(moduleId, pid); }

Module* Carousel::createModule(unsigned moduleId, unsigned pid) { return m_modules.createModule(*this, moduleId, pid); }

bool Carousel::deleteModule(unsigned moduleId, unsigned pid) {
    Module* module = findModule(moduleId, pid);
    // A locked module is still in use, so it stays in the database and the caller gets false.
    if (!module || module->IsLocked()) return false;
    return m_modules.deleteModule(moduleId, pid);
}

bool Carousel::openSSUModule(unsigned moduleId, unsigned pid, CacheRequestSSU* request) {
    if (!request) return false;
    Module* module = findModule(moduleId, pid);
    return module && module->GetRequestedSSUModule(request);
}

bool Carousel::closeSSUModule(CacheRequestSSU** request) {
    if (!request || !*request) return false;
    Module* module = findModule((*request)->m_moduleId, (*request)->m_pid);
    if (!module) return false;
    module->CloseSSURequest(request);
    return true;
}

// A module that is not in the database counts as incomplete, so callers need no separate check for
// it.
bool Carousel::moduleComplete(unsigned moduleId, unsigned pid) {
    Module* module = findModule(moduleId, pid);
    return module && module->GetPercentageComplete() == 100;
}

// Must run before another entry is placed behind the tail; otherwise the old tail would keep its
// filter while no longer being the last entry.
void Carousel::untargetTail() {
    if (m_moduleRequests.empty() || !m_moduleRequests.back().targeted) return;
    m_filters.stopTargettingForModuleSections(m_moduleRequests.back().pid);
    m_moduleRequests.back().targeted = false;
}

// Restarting the stopwatch here makes the time-out measure the collecting of this module, not the
// time it spent queued behind others.
void Carousel::target(ModuleRequest& request) {
    m_filters.startTargettingForModuleSections(request.moduleId, request.pid);
    request.targeted = true;
    request.stopwatch.restart();
}

// Queues a module and starts collecting it when it is next in turn. Collection runs from the tail:
// ordinary requests join at the head and urgent ones at the tail. Ordinary requests for A and then
// B give [B, A]; an urgent C gives [B, A, C], so C is collected first, then A, then B. A module
// that is already complete is not queued.
void Carousel::requestModule(unsigned moduleId, unsigned pid, bool urgent, unsigned timeoutMs) {
    if (moduleComplete(moduleId, pid)) return;
    auto existing = m_moduleRequests.begin();
    for (; existing != m_moduleRequests.end(); ++existing)
        if (existing->moduleId == moduleId && existing->pid == pid) break;
    if (existing != m_moduleRequests.end()) {
        // A repeated request changes nothing unless it is urgent, and then the entry only moves to
        // the tail; it keeps its first time-out and the new timeoutMs is ignored.
        if (!urgent) return;
        if (std::next(existing) != m_moduleRequests.end()) {
            untargetTail();
            m_moduleRequests.splice(m_moduleRequests.end(), m_moduleRequests, existing);
        }
    } else {
        // The limit is checked before untargetTail, so a refused urgent request does not disturb
        // the module being collected.
        if (m_moduleRequests.size() >= kMaxRequests) {
            trace_output(&s_tracer, 4, 1, 0,
                         trace_string("module request 0x%x on PID 0x%x refused: %u waiting\n", moduleId, pid,
                                      unsigned(m_moduleRequests.size())));
            return;
        }
        if (urgent) untargetTail();
        ModuleRequest request{moduleId, pid, timeoutMs, false, dsmcc::Stopwatch()};
        if (urgent)
            m_moduleRequests.push_back(request);
        else
            m_moduleRequests.push_front(request);
    }
    Module* module = findModule(moduleId, pid);
    // Without a module entry that has a section count there is nothing to target yet. Control mode
    // collects the descriptions, and gotControlSection targets the tail later.
    if (!module || module->GetNumSections() == 0) {
        setToControlMode();
        return;
    }
    // An ordinary request that joined others waits at the head; gotModule reaches it when the
    // entries behind it are gone.
    if (!urgent && m_moduleRequests.size() > 1) return;
    if (m_moduleRequests.back().targeted) return;
    if (m_mode != kTargeted) {
        m_mode = kTargeted;
        m_filters.stopHooverForSections();
    }
    target(m_moduleRequests.back());
}

// The urgent flag has no effect here. The request waits until the PID table has an entry for its
// DII PID and module id, or until its time-out drops it.
void Carousel::requestDII(unsigned moduleId, unsigned diiPid, bool, unsigned timeoutMs) {
    for (const auto& r : m_diiRequests)
        if (r.moduleId == moduleId && r.diiPid == diiPid) return;
    if (m_diiRequests.size() >= kMaxRequests) {
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("DII request for module 0x%x refused: %u waiting\n", moduleId,
                                  unsigned(m_diiRequests.size())));
        return;
    }
    m_diiRequests.push_front(DiiRequest{moduleId, diiPid, timeoutMs, dsmcc::Stopwatch()});
    setToControlMode();
}

bool Carousel::isModuleWanted(unsigned moduleId, unsigned pid) {
    for (const auto& r : m_moduleRequests)
        if (r.moduleId == moduleId && r.pid == pid) return true;
    return false;
}

// Ends the wait for a module, whether it arrived or was given up, and hands the filters to the
// next request. Only a gateway module that did not time out starts the search for the boot
// application.
void Carousel::gotModule(unsigned moduleId, unsigned pid, bool timedOut) {
    if (!timedOut && m_gateway && m_gateway->GetModuleID() == moduleId && m_gateway->GetPid() == pid)
        m_engine.searchBootApplication(*this);
    for (auto it = m_moduleRequests.begin(); it != m_moduleRequests.end(); ++it) {
        if (it->moduleId == moduleId && it->pid == pid) {
            if (it->targeted) m_filters.stopTargettingForModuleSections(it->pid);
            m_moduleRequests.erase(it);
            break;
        }
    }
    if (m_mode == kTargeted) {
        // The next tail is targeted at once. With none left, hoovering resumes only while the
        // cache is within its limit; otherwise the mode stays targeted with nothing to collect.
        if (!m_moduleRequests.empty()) {
            if (!m_moduleRequests.back().targeted) target(m_moduleRequests.back());
        } else if (!m_engine.cacheManager().HasCacheExceededLimit()) {
            m_mode = kHoover;
            m_filters.startHooverForAllSections();
        }
    } else {
        m_resumeMode = m_moduleRequests.empty() ? kHoover : kTargeted;
    }
}

// True when control mode has gathered what it was entered for: first every requested DII, then the
// module of the service gateway. *found reports partial progress: with three DIIs requested and
// two in the table it becomes true, yet the result is false and all three requests stay.
bool Carousel::isEnoughControlSections(bool* found) {
    if (!m_diiRequests.empty()) {
        bool missing = false;
        for (const auto& r : m_diiRequests) {
            if (m_table.count(std::make_pair(r.diiPid, r.moduleId))) {
                if (found) *found = true;
            } else {
                missing = true;
            }
        }
        if (missing) return false;
        m_diiRequests.clear();
    }
    // Once the gateway module has been seen the answer is remembered, and the database is not
    // asked again until the flag is reset by initialise, clearCarousel or
    // startCollectingServiceGateway.
    if (m_gatewayModuleFound) return true;
    if (!m_gateway) return false;
    if (findModule(m_gateway->GetModuleID(), m_gateway->GetPid())) {
        m_gatewayModuleFound = true;
        return true;
    }
    return false;
}

void Carousel::gotControlSection(bool* found) {
    if (found) *found = false;
    if (m_mode != kControl) return;
    if (!isEnoughControlSections(found)) return;
    if (!m_moduleRequests.empty()) {
        ModuleRequest& tail = m_moduleRequests.back();
        // While the tail's module is still undescribed the carousel stays in control mode, so that
        // a later control section can supply it.
        if (!findModule(tail.moduleId, tail.pid)) return;
        m_mode = kTargeted;
        m_filters.stopHooverForSections();
        target(tail);
        return;
    }
    if (m_resumeMode == kTargeted) {
        m_mode = kHoover;
        m_filters.startHooverForAllSections();
    } else {
        m_mode = kTargeted;
        m_filters.stopHooverForSections();
    }
}

void Carousel::setToControlMode() {
    // Returning early also protects m_resumeMode, which a second call would otherwise overwrite
    // with control mode itself.
    if (m_mode == kControl) return;
    if (m_mode == kTargeted && !m_moduleRequests.empty()) {
        ModuleRequest& tail = m_moduleRequests.back();
        tail.timeoutMs -= tail.stopwatch.elapsed();
    }
    m_resumeMode = m_mode;
    m_mode = kControl;
    m_filters.stopHooverForSections();
    m_filters.startHooverForControlSections();
}

// Only stops the hoovering; no module is targeted until a request or
// restartSearchForTargetedModule does so.
void Carousel::setToTargetedMode() {
    if (m_mode == kTargeted) return;
    m_mode = kTargeted;
    m_filters.stopHooverForSections();
}

void Carousel::setToHooverMode() {
    if (m_mode == kHoover) return;
    m_mode = kHoover;
    m_filters.startHooverForAllSections();
}

// Targets the tail again, which also restarts its stopwatch and so gives it its whole time-out
// once more. Nothing happens while control information or the module's entry is missing.
void Carousel::restartSearchForTargetedModule() {
    if (m_mode != kTargeted || m_moduleRequests.empty()) return;
    if (!isEnoughControlSections(nullptr)) return;
    ModuleRequest& tail = m_moduleRequests.back();
    if (findModule(tail.moduleId, tail.pid)) target(tail);
}

// Reacts to what an elementary stream made of a section. Only status 1 can return true, which is
// the result of the boot application search; the other statuses return false whatever they set
// off.
bool Carousel::newSectionReceived(unsigned status) {
    switch (status) {
        case 1: {
            // A DSI: files asked for before the service gateway was known are looked up again,
            // as the modules they need may all be here already.
            bool found = m_engine.searchBootApplication(*this);
            checkForWantedFiles();
            return found;
        }
        case 3:
            // A gateway PID of 0 means that the PID carrying its module is not known yet; the PID
            // table may now supply it.
            if (m_gateway && m_gateway->GetPid() == 0) {
                unsigned pid = 0;
                if (getModuleDetailsFromDIIPid(m_gateway->GetDiiPid(), m_gateway->GetModuleID(), &pid, nullptr)) {
                    // The PID must be stored in the gateway, because gotModule and
                    // isEnoughControlSections recognise the gateway module by id and PID together.
                    m_gateway->SetPid(pid);
                    requestModule(m_gateway->GetModuleID(), pid, true, kGatewayTimeoutMs);
                }
            }
            [[fallthrough]];  // then as for a wanted module
        case 2:
            checkForWantedFiles();
            m_engine.searchBootApplication(*this);
            return false;
        default:
            return false;
    }
}

// Of the module requests only the tail is timed, since the others are not being collected; a
// time-out of 0 never expires. A tail that is already complete is released the same way, with
// timedOut true, so gotModule skips the boot application search for it.
void Carousel::checkForTimedOutModules() {
    if (!m_moduleRequests.empty()) {
        ModuleRequest& tail = m_moduleRequests.back();
        bool complete = moduleComplete(tail.moduleId, tail.pid);
        if (complete || (tail.timeoutMs != 0 && tail.stopwatch.elapsed() > tail.timeoutMs))
            gotModule(tail.moduleId, tail.pid, true);
    }
    for (auto it = m_diiRequests.begin(); it != m_diiRequests.end(); ++it) {
        if (it->timeoutMs != 0 && it->stopwatch.elapsed() > it->timeoutMs) {
            // At most one DII request is dropped per call; erasing invalidates the iterator, and
            // further expired ones go in later calls.
            m_diiRequests.erase(it);
            break;
        }
    }
}

// Takes ownership of the action, even when the list is full and the action is deleted at once.
// Nothing is executed here; checkPendingModuleActions does that.
void Carousel::requestModuleAction(unsigned moduleId, unsigned pid, AnyModuleAction* action) {
    if (!action) return;
    if (m_actions.size() >= kMaxRequests) {
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("action on module 0x%x refused: %u pending\n", moduleId, unsigned(m_actions.size())));
        delete action;
        return;
    }
    m_actions.push_back(PendingAction{moduleId, pid, std::unique_ptr<AnyModuleAction>(action)});
}

void Carousel::checkPendingModuleActions() {
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        Module* module = findModule(it->moduleId, it->pid);
        // An action that returns false is kept and tried again at the next check. It must not call
        // requestModuleAction while it executes, because growing the vector would invalidate this
        // iterator.
        if (module && it->action->executeModuleAction(*module))
            it = m_actions.erase(it);
        else
            ++it;
    }
}

void Carousel::mapDIIPidtoModulePid(unsigned diiPid, unsigned moduleId, unsigned modulePid, unsigned timeoutMs) {
    auto key = std::make_pair(diiPid, moduleId);
    auto it = m_table.find(key);
    // An entry with the same module PID is left as it is, including its time-out. If (0x100, 5)
    // maps to PID 0x101 with 2000 ms, mapping it to 0x101 with 3000 ms keeps 2000, while mapping
    // it to 0x102 replaces both values.
    if (it != m_table.end() && it->second.modulePid == modulePid) return;
    m_table[key] = TableEntry{modulePid, timeoutMs};
}

// Either output pointer may be null when the caller does not need that value; when the result is
// false neither output is written.
bool Carousel::getModuleDetailsFromDIIPid(unsigned diiPid, unsigned moduleId, unsigned* modulePid,
                                          unsigned* timeoutMs) {
    auto it = m_table.find(std::make_pair(diiPid, moduleId));
    if (it == m_table.end()) return false;
    if (modulePid) *modulePid = it->second.modulePid;
    if (timeoutMs) *timeoutMs = it->second.timeoutMs;
    return true;
}

// The table is keyed by DII PID, so this reverse lookup scans it. If several DIIs name the module,
// the lowest DII PID wins; 0 means none.
unsigned Carousel::getDIIPidFromModulePid(unsigned moduleId, unsigned modulePid) {
    for (const auto& e : m_table)
        if (e.first.second == moduleId && e.second.modulePid == modulePid) return e.first.first;
    return 0;
}

unsigned Carousel::getPidFromAssociationTag(unsigned tag) { return m_associations.lookupPidFromAssociationTag(tag, false); }

bool Carousel::getDvbServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) {
    return m_associations.lookupServiceFromAssociationTag(tag, service);
}

void Carousel::visitCache(DSMCC_Visitor& visitor) { m_engine.visitCache(visitor); }

void Carousel::setCarouselToTargetedMode() { m_engine.setCarouselToTargetedMode(); }

void Carousel::reportError(unsigned event, unsigned detail) { m_engine.reportError(event, detail); }

bool Carousel::informCloseFile(BIOP_File* file) {
    if (!file || !file->GetModule()) return false;
    Module* module = file->GetModule();
    // The database must hold this very object under the file's module id and PID; a different
    // module with the same ids is not told about the close.
    if (findModule(module->GetModuleId(), module->GetPid()) != module) return false;
    module->informCloseFile(file);
    return true;
}

// False covers both a failed request and one that now waits on the wanted list, so the caller must
// not take it as final for an asynchronous request. An invalid gateway returns early with 8000 and
// is never queued.
bool Carousel::openFile(FileRequest& request) {
    if (!m_gateway) {
        request.SetErrorCode(DsmccError(7000));
    } else if (!m_gateway->IsValid()) {
        request.SetErrorCode(DsmccError(8000));
        return false;
    } else {
        request.setServiceIndex(m_serviceIndex);
        request.ResetNameFragment();
        BIOP_ID gateway = *m_gateway;
        if (gateway.OpenFile(request, 0)) return true;
    }
    unsigned error = request.GetErrorCode();
    if ((error == 0 || error == 7000) && !request.isSynchronous()) addFileToWantedList(request);
    return false;
}

void Carousel::addFileToWantedList(FileRequest& request) {
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    // The priority is reduced to two values while the request waits: 3 becomes -1, and 0 becomes
    // -2. The carousel id lets clearListOfWantedFiles recognise the request as this carousel's
    // own.
    request.SetCachePriority(request.GetCachePriority() != 0 ? -1 : -2);
    request.setCarouselId(m_carouselId);
    m_wanted.push_back(&request);
}

// Only unlinks the request, without a call-back or a delete. Walks hold the mutex from start to
// end, so a call from another thread waits for them, and afterwards no walk is still using the
// request.
void Carousel::removeFileRequest(FileRequest* request) {
    if (!request) return;
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    for (auto it = m_wanted.begin(); it != m_wanted.end(); ++it) {
        if (*it == request) {
            m_wanted.erase(it);
            return;
        }
    }
}

unsigned Carousel::wantedFileCount() {
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    return unsigned(m_wanted.size());
}

bool Carousel::report(FileRequest& request, const void* data) { return request.report(data); }

// Each walk takes the entries the list held when it began from the head, one at a time; an entry
// that stays goes back to the end, so a call-back may remove other requests meanwhile.
void Carousel::checkForWantedFiles() {
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    // The count is fixed at the start so that entries put back do not keep the loop going; the
    // empty test is needed because call-backs can shorten the list below that count.
    for (size_t n = m_wanted.size(); n > 0 && !m_wanted.empty(); --n) {
        FileRequest* request = m_wanted.front();
        m_wanted.pop_front();
        bool keep = true;
        if (!request->GetFilename().empty() && m_gateway) {
            request->ResetNameFragment();
            BIOP_ID gateway = *m_gateway;
            if (gateway.OpenFile(*request, 0)) {
                // Null data tells the call-back that the request failed. A stream object is
                // therefore reported with the non-null marker 1, which must not be dereferenced.
                const void* data = request->GetObjectType() == FileRequest::OBJECT_STREAM
                                       ? reinterpret_cast<const void*>(1)
                                       : static_cast<const void*>(request->GetDataPtr());
                keep = !report(*request, data);
            } else {
                unsigned error = request->GetErrorCode();
                // Errors 0 and 7000 mean that the object may still arrive, so the request goes on
                // waiting; any other error is reported as a failure.
                if (error != 0 && error != 7000) keep = !report(*request, nullptr);
            }
        }
        if (keep) m_wanted.push_back(request);
    }
}

void Carousel::checkForUnavailableFiles() {
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    for (size_t n = m_wanted.size(); n > 0 && !m_wanted.empty(); --n) {
        FileRequest* request = m_wanted.front();
        m_wanted.pop_front();
        // A timed-out request whose call-back returns false stays listed and is reported again on
        // the next walk.
        if (!request->HasTimedOut() || !report(*request, nullptr)) m_wanted.push_back(request);
    }
}

void Carousel::clearListOfWantedFiles(bool keepOwn) {
    std::lock_guard<std::recursive_mutex> lock(m_wantedMutex);
    for (size_t n = m_wanted.size(); n > 0 && !m_wanted.empty(); --n) {
        FileRequest* request = m_wanted.front();
        m_wanted.pop_front();
        // Requests for which isLiteOptionsProfileBody is true survive even a full clear; they are
        // put back without a call-back. With keepOwn, both the carousel id and the service index
        // must match.
        bool stays = request->isLiteOptionsProfileBody() ||
                     (keepOwn && request->getCarouselId() == m_carouselId &&
                      request->getServiceIndex() == m_serviceIndex);
        if (stays) {
            m_wanted.push_back(request);
            continue;
        }
        // Dropped from the list either way; a request its call-back did not take back is ours.
        if (request->GetCallback() && !report(*request, nullptr)) delete request;
    }
}
