// AnySectionFilterSource: what the filter manager and the service level signal use of their
// transport stream: filters on its source, section consumers, and the PMT's association tags.
#ifndef SLX_DSMCC_ANYSECTIONFILTERSOURCE_H
#define SLX_DSMCC_ANYSECTIONFILTERSOURCE_H

#include "slx/dsmcc/DIRU_FilterDescription.h"

class AnyDiruSectionConsumer;
class AnyDsmccSectionProcessor;
class DsmccSectionConsumer;

class AnySectionFilterSource {
public:
    // A filter whose sections go to the transport stream's own consumer; null when refused.
    virtual void* requestSectionFilter(DIRU_FilterDescription& description) = 0;
    // The same with the given consumer.
    virtual void* requestSectionFilter(DIRU_FilterDescription& description, AnyDiruSectionConsumer* consumer) = 0;
    // Cancels a filter (null gives 0); no section of it arrives afterwards.
    virtual int cancelSectionFilter(void* filter) = 0;
    // True while the engine has the source's filtering suspended (no filter is to be set).
    virtual bool isFilteringSuspended() const { return false; }
    // The PID of the first stream of the list carrying the tag, 0x2000 when none; takes the
    // stream list's mutex when lock is true.
    virtual unsigned lookupAssociationTagInPmt(unsigned tag, bool lock) = 0;
    virtual DsmccSectionConsumer* createSectionConsumer(AnyDsmccSectionProcessor* processor) = 0;
    // Deferred: destroyed later on the engine thread, after the sections already queued for it.
    virtual void destroySectionConsumer(DsmccSectionConsumer* consumer, bool deferred) = 0;
    virtual ~AnySectionFilterSource() {}
};

#endif
