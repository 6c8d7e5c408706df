#include "slx/dsmcc/DiruSectionAcquisition.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDiruSectionConsumer.h"

void* DiruSectionAcquisition::requestSectionFilter(AnyDiruHost& host, int sourceId,
                                                   DIRU_FilterDescription& description) {
    description.requestBuffer = requestBufferCallback;
    description.sectionReady = dsmccSectionReadyCallback;
    description.releaseBuffer = releaseBufferCallback;
    description.reserved = 0;
    return host.requestFilter(sourceId, description);
}

unsigned char* DiruSectionAcquisition::requestBufferCallback(void* consumer, unsigned size) {
    return consumer ? static_cast<AnyDiruSectionConsumer*>(consumer)->requestBuffer(size) : nullptr;
}

void DiruSectionAcquisition::dsmccSectionReadyCallback(void*, void* consumer, unsigned pid, unsigned char* buffer) {
    if (consumer) static_cast<AnyDiruSectionConsumer*>(consumer)->sectionReady(pid, buffer);
}

void DiruSectionAcquisition::releaseBufferCallback(void* consumer, unsigned char* buffer) {
    if (consumer) static_cast<AnyDiruSectionConsumer*>(consumer)->releaseBuffer(buffer);
}
