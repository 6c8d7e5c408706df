#include "slx/core/OpaqueData.h"

void OpaqueData::set(AnyOpaqueDeletableData* data) {
    if (data != m_data) delete m_data;
    m_data = data;
}

void OpaqueData::clear() {
    delete m_data;
    m_data = nullptr;
}
