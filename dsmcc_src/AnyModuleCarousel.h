// AnyModuleCarousel: what the modules, the BIOP objects, the module cache and the module assembler
// call of the carousel, the session and the engine above them, as one face. The carousel of a
// session implements it; tests stand in for it. Every call is made under the engine's main mutex
// (the caller holds it); none of them may call back into the module that called.
#ifndef DSMCC_SRC_ANYMODULECAROUSEL_H
#define DSMCC_SRC_ANYMODULECAROUSEL_H

#include "slx/core/DIRU_DVBService.h"

class AnyBiopHeaderContextParser;
class AnyModuleAction;
class BIOP_ID;
class DSMCC_Visitor;
class Module;

class AnyModuleCarousel {
public:
    virtual ~AnyModuleCarousel() {}

    // --- the carousel's module database and requests
    // The module of that id whose DDB sections come on pid; null when none.
    virtual Module* findModule(unsigned moduleId, unsigned pid) = 0;
    // Makes a module for that id in the table of the elementary stream of pid; null when there is
    // no such stream or the module cannot be made.
    virtual Module* createModule(unsigned moduleId, unsigned pid) = 0;
    virtual void requestModule(unsigned moduleId, unsigned pid, bool urgent, unsigned timeoutMs) = 0;
    virtual void requestDII(unsigned moduleId, unsigned diiPid, bool urgent, unsigned timeoutMs) = 0;
    virtual bool isModuleWanted(unsigned moduleId, unsigned pid) = 0;
    virtual void gotModule(unsigned moduleId, unsigned pid, bool timedOut) = 0;
    // A DII was processed; found tells whether a waiting DII request now finds its module.
    virtual void gotControlSection(bool* found) = 0;
    virtual void setToControlMode() = 0;
    // Runs the action on the module once it is present and free; takes ownership of the action.
    virtual void requestModuleAction(unsigned moduleId, unsigned pid, AnyModuleAction* action) = 0;

    // --- the DII-to-DDB table
    virtual void mapDIIPidtoModulePid(unsigned diiPid, unsigned moduleId, unsigned modulePid, unsigned timeoutMs) = 0;
    // False when no DII on diiPid described the module; otherwise gives its PID and time-out
    // (each only when asked for).
    virtual bool getModuleDetailsFromDIIPid(unsigned diiPid, unsigned moduleId, unsigned* modulePid,
                                            unsigned* timeoutMs) = 0;
    // The DII PID that described the module on modulePid; 0 when none.
    virtual unsigned getDIIPidFromModulePid(unsigned moduleId, unsigned modulePid) = 0;

    // --- the service gateway and mounting
    virtual void setServiceGateway(const BIOP_ID& gateway) = 0;
    // Null until a DSI named the service gateway.
    virtual const BIOP_ID* getServiceGateway() const = 0;
    virtual void setCarouselMounted(unsigned carouselType) = 0;

    // --- the stream associations of the service
    // The PID of the component with that association tag; 0x2000 when none.
    virtual unsigned getPidFromAssociationTag(unsigned associationTag) = 0;
    // The DVB service the association tag belongs to; false when unknown.
    virtual bool getDvbServiceFromAssociationTag(unsigned associationTag, DIRU_DVBService& service) = 0;
    // May be null.
    virtual AnyBiopHeaderContextParser* biopHeaderContextParser() = 0;

    // --- the engine
    // Walks every module of every active session with the visitor.
    virtual void visitCache(DSMCC_Visitor& visitor) = 0;
    // Puts every active carousel into targeted mode.
    virtual void setCarouselToTargetedMode() = 0;
    // The error report hook: an error event and its detail.
    virtual void reportError(unsigned event, unsigned detail) = 0;
};

#endif
