#include "mheg/engine/EventData.h"

#include "mheg/engine/MhegAlloc.h"

EventData* newIntegerEventData(int value) {
    EventData* data = new (mheg_alloc) EventData;
    if (data == nullptr) return nullptr;
    data->type = EventData::INTEGER;
    data->value = value;
    return data;
}

void freeEventData(EventData* data) {
    if (data == nullptr) return;
    delete[] data->bytes;
    delete data;
}
