// DvrRecordingComponentMapper: maps each requested component in order through a mapping and
// appends the streams that map.
#ifndef DVR_DVRRECORDINGCOMPONENTMAPPER_H
#define DVR_DVRRECORDINGCOMPONENTMAPPER_H

#include "dvr/AnyDvrComponentMapping.h"

class DvrRecordingComponentMapper {
public:
    explicit DvrRecordingComponentMapper(const AnyDvrComponentMapping& mapping) : m_mapping(mapping) {}
    // The number of components.
    unsigned map(const ArrayOfServiceComponent& components, VectorOfDvrStream& streams) const;

private:
    const AnyDvrComponentMapping& m_mapping;
};

#endif
