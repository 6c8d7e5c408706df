#include "update/QuoltDsmccOadEngine.h"

#include "slx/dsmcc/QuoltDsmcc.h"

bool QuoltDsmccOadEngine::startOadScan(int sourceId, DsmccOadClient* client) {
    return m_dsmcc.startOadScan(sourceId, client);
}

void QuoltDsmccOadEngine::stopOadScan() { m_dsmcc.stopOadScan(); }

bool QuoltDsmccOadEngine::isDownloadInProgress() { return m_dsmcc.isDownloadInProgress(); }

bool QuoltDsmccOadEngine::isEnhancedCarouselMounted() { return m_dsmcc.isEnhancedCarouselMounted(); }

bool QuoltDsmccOadEngine::startOadPmtScan() { return m_dsmcc.startOadPmtScan(); }

void QuoltDsmccOadEngine::startOadCaching(const unsigned char* pmtSection, unsigned length, int bootPid) {
    m_dsmcc.startOadCaching(pmtSection, length, bootPid);
}

void QuoltDsmccOadEngine::stopOadCaching() { m_dsmcc.stopOadCaching(); }

void* QuoltDsmccOadEngine::syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size,
                                                unsigned* error, unsigned* percent, bool* isSsuModule,
                                                AnyModuleBlockReceiver* receiver) {
    DsmccError code = DSMCC_NO_ERROR;
    void* handle = m_dsmcc.syncDownloadFileOpen(name, data, size, &code, percent, isSsuModule, receiver);
    if (error) *error = unsigned(code);
    return handle;
}

void QuoltDsmccOadEngine::syncDownloadFileClose(const void* handle) { m_dsmcc.syncDownloadFileClose(handle); }
