// QuoltDsmccOadEngine: the receiver's DSM-CC engine (QuoltDsmcc) behind AnyOadDsmccEngine.
#ifndef UPDATE_QUOLTDSMCCOADENGINE_H
#define UPDATE_QUOLTDSMCCOADENGINE_H

#include "update/AnyOadDsmccEngine.h"

class QuoltDsmcc;

class QuoltDsmccOadEngine : public AnyOadDsmccEngine {
public:
    explicit QuoltDsmccOadEngine(QuoltDsmcc& dsmcc) : m_dsmcc(dsmcc) {}
    bool startOadScan(int sourceId, DsmccOadClient* client) override;
    void stopOadScan() override;
    bool isDownloadInProgress() override;
    bool isEnhancedCarouselMounted() override;
    bool startOadPmtScan() override;
    void startOadCaching(const unsigned char* pmtSection, unsigned length, int bootPid) override;
    void stopOadCaching() override;
    void* syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size, unsigned* error,
                               unsigned* percent, bool* isSsuModule, AnyModuleBlockReceiver* receiver) override;
    void syncDownloadFileClose(const void* handle) override;

private:
    QuoltDsmcc& m_dsmcc;
};

#endif
