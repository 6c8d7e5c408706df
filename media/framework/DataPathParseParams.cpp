#include "media/framework/DataPathParseParams.h"

#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("DataPathParseParams", false);
bool validType(int type) { return type >= 0 && type < STREAM_TYPE_COUNT; }
}  // namespace

DataPathParseParams::DataPathParseParams() {
    for (int& index : m_index) index = -1;
}

bool DataPathParseParams::setIndexForType(int type, int index) {
    if (!validType(type)) return false;
    ZidadMutexLock hold(m_lock);
    if (index < -1) index = -1;
    if (m_index[type] == index) return false;
    m_index[type] = index;
    m_changed = true;
    return true;
}

bool DataPathParseParams::hasIndexForType(int type) {
    if (!validType(type)) return false;
    ZidadMutexLock hold(m_lock);
    return m_index[type] != -1;
}

bool DataPathParseParams::hasAnyIndex() {
    ZidadMutexLock hold(m_lock);
    for (int index : m_index) {
        if (index != -1) return true;
    }
    return false;
}

void DataPathParseParams::clearIndices() {
    ZidadMutexLock hold(m_lock);
    for (int& index : m_index) index = -1;
    m_changed = true;
}

int DataPathParseParams::indexForType(int type) {
    if (!validType(type)) return -1;
    ZidadMutexLock hold(m_lock);
    return m_index[type];
}

bool DataPathParseParams::isChanged() {
    ZidadMutexLock hold(m_lock);
    bool changed = m_changed;
    m_changed = false;
    return changed;
}

}  // namespace Media
