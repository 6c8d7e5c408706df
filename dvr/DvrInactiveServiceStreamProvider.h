// DvrInactiveServiceStreamProvider: the streams to record of any service, watched or not, from
// the PMT that the PMT provider holds for it on the tuner: the stream set of its PMT, then the
// PAT and the PMT itself.
#ifndef DVR_DVRINACTIVESERVICESTREAMPROVIDER_H
#define DVR_DVRINACTIVESERVICESTREAMPROVIDER_H

#include "dvr/AnyDvrPsiStreamSetBuilder.h"
#include "dvr/AnyDvrStreamProvider.h"
#include "dvr/AnyStreamSelectionContext.h"

class AnyPmtProvider;
class ServiceList;

class DvrInactiveServiceStreamProvider : public AnyDvrStreamProvider {
public:
    DvrInactiveServiceStreamProvider(const ServiceList& serviceList, const AnyPmtProvider& pmtProvider,
                                     const AnyStreamSelectionContext& context, const AnyDvrPsiStreamSetBuilder& psiBuilder)
        : m_serviceList(serviceList), m_pmtProvider(pmtProvider), m_context(context), m_psiBuilder(psiBuilder) {}

    // False (streams untouched) when the service is unknown or its PMT is not cached yet.
    bool getDvrStreams(int tuner, int serviceHandle, VectorOfDvrStream& streams) const override;

private:
    const ServiceList& m_serviceList;
    const AnyPmtProvider& m_pmtProvider;
    const AnyStreamSelectionContext& m_context;
    const AnyDvrPsiStreamSetBuilder& m_psiBuilder;
};

#endif
