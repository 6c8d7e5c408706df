// EngineEventData: the data an MHEG-5 event carries (boolean, integer or octet string), made
// with the engine allocator and owned by the message that carries it; named apart from the
// notation's decoded record EventData, which the object classes see beside it.
#ifndef MHEG_ENGINE_EVENTDATA_H
#define MHEG_ENGINE_EVENTDATA_H

struct EngineEventData {
    enum Type { NONE = 0, BOOLEAN = 1, INTEGER = 2, OCTET_STRING = 3 };
    int type = NONE;
    int value = 0;                 // the boolean or integer
    unsigned length = 0;           // the octet string's count
    unsigned char* bytes = nullptr;  // its bytes (engine allocator, delete[])
};

// An integer event data from the engine allocator; null when that fails.
EngineEventData* newIntegerEventData(int value);
// Frees the data, its octet string's bytes first.
void freeEventData(EngineEventData* data);

#endif
