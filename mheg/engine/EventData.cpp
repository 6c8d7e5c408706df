/*
 * Makes and frees the data of an event, whose bytes and record go back together, with a null
 * pointer accepted by the freeing.
 */
#include "mheg/engine/EventData.h"

#include "mheg/engine/MhegAlloc.h"

EngineEventData* newIntegerEventData(int value) {
    EngineEventData* data = new (mheg_alloc) EngineEventData;
    if (data == nullptr) return nullptr;
    data->type = EngineEventData::INTEGER;
    data->value = value;
    return data;
}

void freeEventData(EngineEventData* data) {
    if (data == nullptr) return;
    delete[] data->bytes;
    delete data;
}
