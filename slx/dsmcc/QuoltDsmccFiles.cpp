// The DSM-CC engine's file operations: the asynchronous opens of the client interfaces on the
// service session's carousel, the queries on an engine file handle, and the synchronous opens of
// the software-update download engines on the download session's carousel.
#include "slx/dsmcc/QuoltDsmcc.h"

#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_StreamEventMessage.h"
#include "dsmcc_src/CacheRequestSSU.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/AnyDsmccFileAccess.h"
#include "slx/dsmcc/AnySsuPartImageOpenStrategy.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccSessionDatabase.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_fileTracer("DSMCC_file_request", false);

namespace {

FileRequest* requestOf(uintptr_t handle) { return reinterpret_cast<FileRequest*>(handle); }

// A path the engine walks: "/" alone, or "/" then names separated by single "/", one closing "/"
// allowed; no name is empty, "." or "..".
bool isWalkablePath(const quolt::String& path) {
    const char* text = path.charArray();
    unsigned length = path.length();
    if (length == 0 || text[0] != '/') return false;
    if (length > 1 && text[length - 1] == '/') {
        if (text[length - 2] == '/') return false;
        --length;
    }
    unsigned start = 1;
    while (start < length) {
        unsigned end = start;
        while (end < length && text[end] != '/') ++end;
        unsigned n = end - start;
        if (n == 0 || (n == 1 && text[start] == '.') || (n == 2 && text[start] == '.' && text[start + 1] == '.'))
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

unsigned QuoltDsmcc::fileOpen(const quolt::String& path, uintptr_t* handle, bool urgent, FileRequestCallback callback,
                              void* userData, int cachePriority, bool launchOrSpawnApp, bool streamObject) {
    if (handle) *handle = 0;
    if (!isWalkablePath(path)) {
        trace_output(&s_fileTracer, 4, 1, 0, trace_string("refused path '%s'\n", path.charArray()));
        return DSMCC_ERROR_ARGUMENT;
    }
    if (!m_initialised) return DSMCC_ERROR_ARGUMENT;
    unsigned result = DSMCC_NO_ERROR;
    FileRequest* request = nullptr;
    {
        ZidadMutexLock lock(m_mainMutex);
        DsmccSession* session = serviceSession();
        if (!session) return DSMCC_ERROR_ARGUMENT;
        request = new (std::nothrow) FileRequest(path, urgent ? FileRequest::URGENT : FileRequest::NOT_URGENT,
                                                 cachePriority, callback, userData, 0, streamObject);
        if (!request) return DSMCC_ERROR_ARGUMENT;
        request->setLaunchOrSpawnApp(launchOrSpawnApp);
        // The handle is known before any call-back can run.
        if (handle) *handle = reinterpret_cast<uintptr_t>(request);
        openFileWithSemaphoreLocked(*session, session->transportStream(), *request);
        result = request->GetErrorCode();
        if (result != DSMCC_NO_ERROR && result != 7000) {
            session->carousel().removeFileRequest(request);
            delete request;
            if (handle) *handle = 0;
        } else {
            result = DSMCC_NO_ERROR;
        }
    }
    runDeferredCloses();
    return result;
}

bool QuoltDsmcc::openFile(DsmccSession& session, DsmccTransportStream& stream, FileRequest& request) {
    ZidadMutexLock lock(m_mainMutex);
    return openFileWithSemaphoreLocked(session, stream, request);
}

bool QuoltDsmcc::openFileWithSemaphoreLocked(DsmccSession& session, DsmccTransportStream&, FileRequest& request) {
    if (AnyDsmccFileAccess* accessor = fileAccessor()) {
        unsigned result = accessor->openFile(request);
        request.SetErrorCode(DsmccError(result));
        return result == DSMCC_NO_ERROR;
    }
    Carousel& carousel = session.carousel();
    request.ResetNameFragment();
    if (request.getServiceIndex() == -1) request.setServiceIndex(carousel.getServiceIndex());
    if (request.getServiceIndex() != carousel.getServiceIndex()) {
        request.SetErrorCode(DSMCC_ERROR_GENERAL);
        return false;
    }
    bool opened = carousel.openFile(request);
    if (request.isLiteOptionsProfileBody()) {
        carousel.removeFileRequest(&request);
        if (request.isLaunchOrSpawnApp() && mountNewCarouselInternal(session, request)) {
            request.SetErrorCode(DSMCC_NO_ERROR);
            return opened;
        }
        request.SetErrorCode(DSMCC_ERROR_GENERAL);
        return false;
    }
    if (!opened) return false;
    if (request.isSynchronous()) return true;
    const void* data = request.GetObjectType() == FileRequest::OBJECT_STREAM ? reinterpret_cast<const void*>(1)
                                                                               : static_cast<const void*>(request.GetDataPtr());
    if (!request.report(data)) {
        request.SetErrorCode(DSMCC_ERROR_GENERAL);
        return false;
    }
    return true;
}

void QuoltDsmcc::fileClose(uintptr_t handle) {
    FileRequest* request = requestOf(handle);
    if (!request) return;
    if (FileRequest::inCompletion()) {
        // Inside a call-back the main mutex is held already: the request hears nothing more and
        // is closed once the engine lets the mutex go.
        request->clearCallback();
        {
            std::lock_guard<std::mutex> lock(m_deferredMutex);
            m_deferredCloses.push_back(request);
        }
        m_wake.raise();
        return;
    }
    closeCacheFile(m_serviceSessionId.load(), request);
    delete request;
}

void QuoltDsmcc::runDeferredCloses() {
    if (FileRequest::inCompletion()) return;
    std::vector<FileRequest*> closes;
    {
        std::lock_guard<std::mutex> lock(m_deferredMutex);
        closes.swap(m_deferredCloses);
    }
    for (FileRequest* request : closes) {
        closeCacheFile(m_serviceSessionId.load(), request);
        delete request;
    }
}

unsigned QuoltDsmcc::deferredCloseCount() {
    std::lock_guard<std::mutex> lock(m_deferredMutex);
    return unsigned(m_deferredCloses.size());
}

const unsigned char* QuoltDsmcc::fileRead(uintptr_t handle) {
    return handle ? requestOf(handle)->GetDataPtr() : nullptr;
}

unsigned QuoltDsmcc::fileSize(uintptr_t handle) { return handle ? requestOf(handle)->GetFileSize() : 0; }

quolt::String QuoltDsmcc::fileName(uintptr_t handle) {
    return handle ? requestOf(handle)->GetFilename() : quolt::String();
}

int QuoltDsmcc::objectType(uintptr_t handle) {
    if (!handle) return FileRequest::OBJECT_UNKNOWN;
    ZidadMutexLock lock(m_mainMutex);
    return requestOf(handle)->GetObjectType();
}

bool QuoltDsmcc::dvbService(uintptr_t handle, DIRU_DVBService& service) {
    if (!handle) {
        service = DIRU_DVBService{int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF)};
        return false;
    }
    ZidadMutexLock lock(m_mainMutex);
    service = requestOf(handle)->getDvbService();
    return true;
}

bool QuoltDsmcc::streamEvents(uintptr_t handle, unsigned& tag, dsmcc::VectorOfStreamEvent& events) {
    events.clear();
    tag = 0x2000;
    if (!handle) return false;
    ZidadMutexLock lock(m_mainMutex);
    const BIOP_StreamEventMessage* object = requestOf(handle)->GetStreamEvent();
    if (!object) return false;
    object->getEvents(events);
    tag = object->GetEventUseAssocTag();
    return true;
}

// A request may wait on the list of a session that is no longer the service session, and its
// file may lie in a module of any: every session lets it go, the one holding the module closes it.
void QuoltDsmcc::closeCacheFileLocked(DsmccSession& preferred, FileRequest* request) {
    if (AnyDsmccFileAccess* accessor = fileAccessor()) {
        accessor->closeFile(*request);
        return;
    }
    std::vector<DsmccSession*> all = m_database->allSessions();
    for (DsmccSession* session : all) session->carousel().removeFileRequest(request);
    BIOP_File* file = request->takeFilePtr();
    if (!file) return;
    bool closed = false;
    {
        ZidadMutexLock streamLock(preferred.transportStream().getMutex());
        closed = preferred.closeFile(file);
    }
    for (size_t i = 0; !closed && i < all.size(); ++i) {
        if (all[i] == &preferred) continue;
        ZidadMutexLock streamLock(all[i]->transportStream().getMutex());
        closed = all[i]->closeFile(file);
    }
    if (!closed)
        trace_output(&s_fileTracer, 4, 1, 0, trace_string("no module for closed file %s\n", request->GetFilename().charArray()));
    delete file;
}

void QuoltDsmcc::closeCacheFile(unsigned sessionId, FileRequest* request) {
    if (!request || !m_database) return;
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = m_database->lookupSession(sessionId);
    if (!session) {
        std::vector<DsmccSession*> all = m_database->allSessions();
        if (all.empty()) {
            delete request->takeFilePtr();
            return;
        }
        session = all.front();
    }
    closeCacheFileLocked(*session, request);
}

bool QuoltDsmcc::deleteModule(unsigned sessionId, unsigned moduleId, unsigned pid) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = m_database ? m_database->lookupSession(sessionId) : nullptr;
    if (!session) return false;
    ZidadMutexLock streamLock(session->transportStream().getMutex());
    return session->carousel().deleteModule(moduleId, pid);
}

void QuoltDsmcc::closeSSUModule(CacheRequestSSU** request) {
    if (!request || !*request) return;
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = downloadSession();
    if (session) {
        ZidadMutexLock streamLock(session->transportStream().getMutex());
        if (session->carousel().closeSSUModule(request)) return;
    }
    delete *request;
    *request = nullptr;
}

unsigned QuoltDsmcc::attemptToMountEnhancedSsuCarousel(DsmccSession& session) {
    return session.attemptToMountEnhancedSsuCarousel();
}

void* QuoltDsmcc::syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size, DsmccError* error,
                                       unsigned* percent, bool* isSsuModule, AnyModuleBlockReceiver* receiver) {
    if (data) *data = nullptr;
    if (size) *size = 0;
    if (error) *error = DSMCC_NO_ERROR;
    if (percent) *percent = 0;
    if (isSsuModule) *isSsuModule = false;
    if (!name || !m_database) return nullptr;
    if (std::strncmp(name, "DSM:/", 5) == 0) name += 4;  // keeps the "/" the path begins with
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = downloadSession();
    if (!session) return nullptr;
    if (!session->isPmtProcessed()) return nullptr;
    int type = session->carousel().getMountedCarouselType();
    auto report = [&](unsigned e, unsigned p) {
        if (error) *error = DsmccError(e);
        if (percent) *percent = p;
    };
    if (session->ssuInformationFound() && !session->acceptableOuiFound()) {
        report(DSMCC_ERROR_GENERAL, 0);
        return nullptr;
    }
    if (session->untPid() != 0x2000 && type == 0) {
        report(session->attemptToMountEnhancedSsuCarousel(), 0);
        return nullptr;
    }
    if (type >= 3 && type <= 6) {
        FileRequest* request = new (std::nothrow) FileRequest(quolt::String(name), FileRequest::URGENT, -1, nullptr,
                                                              nullptr, 0, false);
        if (!request) {
            report(DSMCC_ERROR_ARGUMENT, 0);
            return nullptr;
        }
        request->setModuleBlockReceiver(receiver);
        request->setSynchronous(true);
        if (openFileWithSemaphoreLocked(*session, session->transportStream(), *request) &&
            request->GetObjectType() == FileRequest::OBJECT_FILE) {
            report(DSMCC_NO_ERROR, request->GetPercentageComplete());
            if (size) *size = request->GetFileSize();
            if (data) *data = request->GetDataPtr();
            return static_cast<CacheRequestBase*>(request);
        }
        report(request->GetErrorCode(), request->GetPercentageComplete());
        closeCacheFileLocked(*session, request);
        delete request;
        return nullptr;
    }
    if (type == 1 || type == 2) {
        CacheRequestSSU* request = new (std::nothrow) CacheRequestSSU(name);
        AnySsuPartImageOpenStrategy* strategy = session->ssuOpenStrategy();
        if (!request || !strategy) {
            delete request;
            report(DSMCC_ERROR_ARGUMENT, 0);
            return nullptr;
        }
        request->setModuleBlockReceiver(receiver);
        if (strategy->openModule(*request) == DSMCC_NO_ERROR) {
            report(DSMCC_NO_ERROR, request->m_percent);
            if (size) *size = request->m_size;
            if (data) *data = request->m_data;
            if (isSsuModule) *isSsuModule = true;
            return static_cast<CacheRequestBase*>(request);
        }
        report(request->m_error, request->m_percent);
        delete request;
        return nullptr;
    }
    return nullptr;
}

void QuoltDsmcc::syncDownloadFileClose(const void* handle) {
    if (!handle) return;
    CacheRequestBase* base = static_cast<CacheRequestBase*>(const_cast<void*>(handle));
    if (base->getType() == 1) {
        CacheRequestSSU* request = static_cast<CacheRequestSSU*>(base);
        closeSSUModule(&request);
        return;
    }
    FileRequest* request = static_cast<FileRequest*>(base);
    const BIOP_File* file = request->GetFilePtr();
    bool large = request->GetFileSize() >= kLargeFileBytes;
    unsigned moduleId = 0, pid = 0;
    if (file && file->GetModule()) {
        moduleId = file->GetModule()->GetModuleId();
        pid = file->GetModule()->GetPid();
    }
    unsigned session = m_downloadSessionId.load();
    closeCacheFile(session, request);
    if (large && file) deleteModule(session, moduleId, pid);
    delete request;
}
