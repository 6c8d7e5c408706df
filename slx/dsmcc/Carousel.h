// Carousel: the one carousel a DSM-CC session has mounted: its identity, the service gateway its
// DSI announced, the DII-to-DDB PID table, the collection mode that steers the transport stream's
// filters (hoover, targeted, control), the modules and DIIs it waits for with their time-outs,
// and actions waiting for their modules. It parses nothing itself: the elementary streams parse
// the sections and call it. Runs under the engine's main mutex. The request lists grow with what
// the broadcast names, so each holds at most kMaxRequests entries; further ones are refused and
// traced.
#ifndef SLX_DSMCC_CAROUSEL_H
#define SLX_DSMCC_CAROUSEL_H

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/Stopwatch.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class AnyCarouselEngine;
class AnyDsmccStreamAssociations;
class AnyFilterManager;
class AnyModuleDatabase;
class BIOP_File;
class CacheRequestSSU;
class FileRequest;

class Carousel : public AnyModuleCarousel {
public:
    enum CollectionMode { kHoover = 0, kTargeted = 1, kControl = 2 };
    enum { kMaxRequests = 256 };
    static const unsigned kGatewayTimeoutMs = 4294967;

    struct ModuleRequest {
        unsigned moduleId;
        unsigned pid;
        unsigned timeoutMs;
        bool targeted;
        dsmcc::Stopwatch stopwatch;
    };
    struct DiiRequest {
        unsigned moduleId;
        unsigned diiPid;
        unsigned timeoutMs;
        dsmcc::Stopwatch stopwatch;
    };

    Carousel(AnyBiopHeaderContextParser* parser, AnyFilterManager& filters, AnyModuleDatabase& modules,
             AnyDsmccStreamAssociations& associations, AnyCarouselEngine& engine);
    ~Carousel() override;

    void initialise(unsigned carouselId, int carouselType, int serviceIndex);
    void setCarouselMounted(unsigned type) override {
        m_type = int(type);
        m_mounted = true;
    }
    void setCarouselNotMounted() { m_mounted = false; }
    int getMountedCarouselType() const { return m_mounted ? m_type : 0; }
    int getMountedCarouselTypeID() const { return m_type; }
    unsigned getCarouselId() const { return m_carouselId; }
    int getServiceIndex() const { return m_serviceIndex; }
    int getCarouselCurrentCollectionMode() const { return m_mode; }
    bool isMounted() const { return m_mounted; }

    void setServiceGateway(const BIOP_ID& gateway) override;
    const BIOP_ID* getServiceGateway() const override { return m_gateway.get(); }
    void startCollectingServiceGateway();
    // 0 drop every wanted file, 1 leave them, 2 keep this carousel's own.
    void clearCarousel(int wantedListOperation);

    // AnyModuleCarousel.
    Module* findModule(unsigned moduleId, unsigned pid) override;
    Module* createModule(unsigned moduleId, unsigned pid) override;
    void requestModule(unsigned moduleId, unsigned pid, bool urgent, unsigned timeoutMs) override;
    void requestDII(unsigned moduleId, unsigned diiPid, bool urgent, unsigned timeoutMs) override;
    bool isModuleWanted(unsigned moduleId, unsigned pid) override;
    void gotModule(unsigned moduleId, unsigned pid, bool timedOut) override;
    void gotControlSection(bool* found) override;
    void setToControlMode() override;
    void requestModuleAction(unsigned moduleId, unsigned pid, AnyModuleAction* action) override;
    void mapDIIPidtoModulePid(unsigned diiPid, unsigned moduleId, unsigned modulePid, unsigned timeoutMs) override;
    bool getModuleDetailsFromDIIPid(unsigned diiPid, unsigned moduleId, unsigned* modulePid,
                                    unsigned* timeoutMs) override;
    unsigned getDIIPidFromModulePid(unsigned moduleId, unsigned modulePid) override;
    unsigned getPidFromAssociationTag(unsigned associationTag) override;
    bool getDvbServiceFromAssociationTag(unsigned associationTag, DIRU_DVBService& service) override;
    AnyBiopHeaderContextParser* biopHeaderContextParser() override { return m_parser; }
    void visitCache(DSMCC_Visitor& visitor) override;
    void setCarouselToTargetedMode() override;
    void reportError(unsigned event, unsigned detail) override;

    // Section statuses of the elementary streams; the locator's result for a boot DSI.
    bool newSectionReceived(unsigned status);
    void checkForTimedOutModules();
    void checkPendingModuleActions();
    bool deleteModule(unsigned moduleId, unsigned pid);
    bool informCloseFile(BIOP_File* file);
    // A whole module of an SSU data carousel for the request: true when the module is complete
    // and the request holds its bytes; false when it is not in the database, the request is
    // null, or the module is still being collected (it is then asked for urgently).
    bool openSSUModule(unsigned moduleId, unsigned pid, CacheRequestSSU* request);
    // Lets the module the request was served from close it, which deletes the request and clears
    // the pointer; false (the request untouched) when that module is not in the database.
    bool closeSSUModule(CacheRequestSSU** request);
    // Opens a path from the service gateway (7000 without one, 8000 when invalid). A request
    // that is not synchronous and failed with 0 or 7000 waits on the wanted-file list.
    bool openFile(FileRequest& request);

    // The wanted-file list: requests waiting for their objects, not owned while listed. Guarded by
    // its own mutex because client threads open and close files while the engine thread walks it.
    // The walks call each request's call-back (path, request, data, user data) under that mutex.
    void addFileToWantedList(FileRequest& request);
    void removeFileRequest(FileRequest* request);
    // Resolves each waiting request again (after a wanted module or control section arrived).
    void checkForWantedFiles();
    // Reports requests whose time-out passed with null data.
    void checkForUnavailableFiles();
    // Reports and drops every request but those in another carousel and, with keepOwn, this
    // carousel's own; a request whose call-back refuses is deleted here.
    void clearListOfWantedFiles(bool keepOwn);
    unsigned wantedFileCount();

    void setToHooverMode();
    void setToTargetedMode();
    void restartSearchForTargetedModule();

    const std::list<ModuleRequest>& moduleRequests() const { return m_moduleRequests; }
    const std::list<DiiRequest>& diiRequests() const { return m_diiRequests; }
    unsigned pendingActionCount() const { return unsigned(m_actions.size()); }
    bool gatewayModuleFound() const { return m_gatewayModuleFound; }

private:
    Carousel(const Carousel&) = delete;
    Carousel& operator=(const Carousel&) = delete;

    struct PendingAction {
        unsigned moduleId;
        unsigned pid;
        std::unique_ptr<AnyModuleAction> action;
    };
    struct TableEntry {
        unsigned modulePid;
        unsigned timeoutMs;
    };

    void clearLists(int wantedListOperation);
    // Calls the request's call-back with data; true (also without a call-back) lets it go.
    static bool report(FileRequest& request, const void* data);
    void untargetTail();
    void target(ModuleRequest& request);
    bool isEnoughControlSections(bool* found);
    bool moduleComplete(unsigned moduleId, unsigned pid);

    AnyBiopHeaderContextParser* m_parser;
    AnyFilterManager& m_filters;
    AnyModuleDatabase& m_modules;
    AnyDsmccStreamAssociations& m_associations;
    AnyCarouselEngine& m_engine;

    std::list<DiiRequest> m_diiRequests;        // head first
    std::list<ModuleRequest> m_moduleRequests;  // the tail is the module collected in targeted mode
    std::vector<PendingAction> m_actions;
    std::map<std::pair<unsigned, unsigned>, TableEntry> m_table;  // (DII PID, module id)
    std::unique_ptr<BIOP_ID> m_gateway;
    std::recursive_mutex m_wantedMutex;  // a call-back may remove its own request
    std::list<FileRequest*> m_wanted;
    bool m_gatewayModuleFound = false;
    int m_mode = kHoover;
    int m_resumeMode = kHoover;
    unsigned m_carouselId = 0;
    int m_type = 0;
    bool m_mounted = false;
    int m_serviceIndex = -1;
};

#endif
