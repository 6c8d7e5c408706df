// MhegMessageTypes: the codes of the messages the engine's two queues carry. Codes 1 to 33 are
// the MHEG-5 event types; the others are the engine's own. Codes are compared with bits 16 to 19
// cleared (mhegMessageCode).
#ifndef MHEG_ENGINE_MHEGMESSAGETYPES_H
#define MHEG_ENGINE_MHEGMESSAGETYPES_H

#include <cstdint>

enum MhegMessageCode : uint32_t {
    MHEG_EVENT_USER_INPUT = 6,
    MHEG_EVENT_STREAM_EVENT = 13,
    MHEG_EVENT_ENGINE_EVENT = 31,
    MSG_INPUT_RCH_KEY = 0x10000001,
    MSG_TIMER = 0x20000000,
    MSG_AV_AUDIO_SAMPLE_STOP = 0x50000028,
    MSG_AV_MEDIAPLAYER_STATUS = 0x50000029,
    MSG_APP_ABORT = 0x70000002,
    MSG_APP_END = 0x70000003,
    MSG_APP_RESUME = 0x70000004,
    MSG_APP_SUSPEND = 0x70000005,
    MSG_APP_GOT_OSD = 0x70000006,
    MSG_APP_UPDATE = 0x70000008,
    MSG_ENTRYFIELD_CURSOR_TIMEOUT = 0x7000000A,
    MSG_RESIDENT_PROGRAM_DONE = 0x7000000B,
    MSG_PERSISTENT_STORE_RESET = 0x7000000C,
    MSG_DSMCC_FILE_AVAILABLE = 0xC0000001,
    MSG_DSMCC_AUTO_BOOT_APP = 0xC0000002,
    MSG_DSMCC_FILE_UNAVAILABLE = 0xC0000003,
    MSG_DSMCC_GOT_DATA_SERVICE = 0xC0000004,
    MSG_DSMCC_NET_BOOT_INFO = 0xC0000005,
    MSG_DSMCC_SERVICE_LEVEL_SIGNAL = 0xC0000006,
    MSG_DSMCC_APP_END = 0xC0000007,
    MSG_DSMCC_STREAM_EVENT_ARRIVED = 0xC0000008,
    MSG_DSMCC_STREAM_OBJECT_AVAILABLE = 0xC0000009,
    MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE = 0xC000000A,
    MSG_ENGINE_QUIT = 0xD0000001,
    MSG_SELECT_PROFILE_PREP = 0xD0000002,
    MSG_SELECT_NEW_PROFILE = 0xD0000003,
    MSG_AVAILABILITY_NOTICE = 0xD0000004,
    MSG_EXECUTE_COMMAND = 0xE0000001,
    MSG_DEFERRED_BOOT_SEARCH = 0xE0000002,  // the timer of a boot search put off has expired
};

// The code with bits 16 to 19 cleared, as the engine compares codes.
inline uint32_t mhegMessageCode(uintptr_t word) { return uint32_t(word) & 0xFFF0FFFFu; }

// The name of a message code: an event type's name for 1 to 33, the engine message's name, or
// "UNEXPECTED MESSAGE TYPE".
const char* environmentMessageTypeToStr(uint32_t code);

#endif
