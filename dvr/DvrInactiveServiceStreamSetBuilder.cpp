/*
 * Puts the PCR at the end of the given list without clearing it, then sends one open request for
 * each wanted component type through the component mapper.
 */
#include "dvr/DvrInactiveServiceStreamSetBuilder.h"

#include "dvr/DvrDefaultComponentMapping.h"
#include "dvr/DvrRecordingComponentMapper.h"
#include "dvr/DvrStreamTypes.h"
#include "slx/tables/PMT.h"

void DvrInactiveServiceStreamSetBuilder::addDvrStreams(VectorOfDvrStream& streams) {
    DvrStream pcr;
    pcr.type = DvrStreamTypes::PCR;
    pcr.pid = static_cast<int>(m_pmt.pcrPid());
    streams.push_back(pcr);

    // No tag and no PID: the selection rules choose each stream.
    const unsigned types[] = {ServiceComponent::VIDEO, ServiceComponent::AUDIO, DvrDefaultComponentMapping::AUDIO_DESCRIPTION,
                              ServiceComponent::SUBTITLE};
    ArrayOfServiceComponent requests;
    for (unsigned type : types) {
        // The cast is needed because AUDIO_DESCRIPTION is a constant of the mapping class, not a
        // ServiceComponent type.
        ServiceComponent request(0, static_cast<ServiceComponent::Type>(type), ServiceComponent::NOT_WANTED, ServiceComponent::NO_PID, 0,
                                 LanguageCode());
        requests.push_back(request);
    }
    // The mapping keeps references to the PMT and the context, so it lives only for this call.
    DvrDefaultComponentMapping mapping(m_pmt, m_context);
    DvrRecordingComponentMapper(mapping).map(requests, streams);
}
