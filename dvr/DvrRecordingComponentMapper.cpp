/*
 * Turns requested components into streams, skipping those without a mapping.
 */
#include "dvr/DvrRecordingComponentMapper.h"

unsigned DvrRecordingComponentMapper::map(const ArrayOfServiceComponent& components, VectorOfDvrStream& streams) const {
    for (const ServiceComponent& component : components) {
        DvrStream stream;
        if (m_mapping.map(component, stream)) streams.push_back(stream);
    }
    // Skipped components count too: three requested with one unmapped gives 3.
    return components.size();
}
