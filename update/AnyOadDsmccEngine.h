// AnyOadDsmccEngine: the DSM-CC engine as the over-air download engine uses it: a download
// session on a source for a client, the PMT scan of a locked transport stream, the caching of
// the carousel a PMT's boot PID carries, and the synchronous opens of its files and SSU modules.
#ifndef UPDATE_ANYOADDSMCCENGINE_H
#define UPDATE_ANYOADDSMCCENGINE_H

class AnyModuleBlockReceiver;
class DsmccOadClient;

class AnyOadDsmccEngine {
public:
    virtual ~AnyOadDsmccEngine() {}
    virtual bool startOadScan(int sourceId, DsmccOadClient* client) = 0;
    virtual void stopOadScan() = 0;
    virtual bool isDownloadInProgress() = 0;
    virtual bool isEnhancedCarouselMounted() = 0;
    virtual bool startOadPmtScan() = 0;
    virtual void startOadCaching(const unsigned char* pmtSection, unsigned length, int bootPid) = 0;
    virtual void stopOadCaching() = 0;
    // The file or module by name: its handle once complete, else null with the error (a DsmccError
    // value; 0 while it is still arriving) and the percentage.
    virtual void* syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size, unsigned* error,
                                       unsigned* percent, bool* isSsuModule, AnyModuleBlockReceiver* receiver) = 0;
    virtual void syncDownloadFileClose(const void* handle) = 0;
};

#endif
