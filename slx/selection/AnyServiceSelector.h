// AnyServiceSelector: the service selection front as the supervisors see it. Each supervisor
// passes its own tuner number first and only ever touches that tuner's records; the records are
// read and written under the front's lock and handed out as copies.
#ifndef SLX_ANYSERVICESELECTOR_H
#define SLX_ANYSERVICESELECTOR_H

#include "slx/servicelist/Service.h"

class PMT;

class AnyServiceSelector {
public:
    virtual ~AnyServiceSelector() {}
    // 0: no CA-directed tune is in progress.
    virtual int catuneType(int tuner) const = 0;
    // The service really played (differs from the logical one while a replacement is shown).
    virtual Service actualService(int tuner) const = 0;
    // The service asked for.
    virtual Service logicalService(int tuner) const = 0;
    virtual void setActualService(int tuner, const Service& service) = 0;
    // The logical record becomes the service of the handle (true), or a default record when the
    // service list does not know it (false); so handle -1 clears it.
    virtual bool setLogicalService(int tuner, int handle) = 0;
    virtual ServiceType actualServiceType(int tuner) const = 0;
    // The programme is the service id of the tuner's actual or logical service.
    virtual bool programNumberMatch(int tuner, unsigned programNumber) const = 0;
    // A replacement is shown and the programme is the logical service's.
    virtual bool replacedService(int tuner, unsigned programNumber) const = 0;
    virtual void determineTSAddrForBroadcastTune(int tuner) = 0;
    virtual bool serviceSelectionRequired(int tuner) const = 0;
    // Whether a PMT came with the request, and that PMT (never, in this receiver).
    virtual bool pmtAvailable(int tuner) const = 0;
    virtual const PMT* pmt(int tuner) const = 0;
    virtual void tunedWithoutServiceSelection(int tuner) = 0;
};

#endif
