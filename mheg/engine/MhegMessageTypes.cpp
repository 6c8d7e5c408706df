#include "mheg/engine/MhegMessageTypes.h"

namespace {

const char* const kEventNames[34] = {
    nullptr,           "IsAvailable",       "ContentAvailable",   "IsDeleted",         "IsRunning",
    "IsStopped",       "UserInput",         "AnchorFired",        "TimerFired",        "AsynchStopped",
    "InteractionCompleted", "TokenMovedFrom", "TokenMovedTo",     "StreamEvent",       "StreamPlaying",
    "StreamStopped",   "CounterTrigger",    "HighlightOn",        "HighlightOff",      "CursorEnter",
    "CursorLeave",     "IsSelected",        "IsDeselected",       "TestEvent",         "FirstItemPresented",
    "LastItemPresented", "HeadItems",       "TailItems",          "ItemSelected",      "ItemDeselected",
    "EntryFieldFull",  "EngineEvent",       "FocusMoved",         "SliderValueChanged",
};

struct Named {
    uint32_t code;
    const char* name;
};

// The engine's own messages that have a name; the resident-program completion (0x7000000B), the
// store reset (0x7000000C) and the availability notice (0xD0000004) have none.
const Named kNames[] = {
    {MSG_INPUT_RCH_KEY, "MSG_INPUT_RCH_KEY"},
    {MSG_TIMER, "MSG_TIMER"},
    {MSG_AV_AUDIO_SAMPLE_STOP, "MSG_AV_AUDIO_SAMPLE_STOP"},
    {MSG_AV_MEDIAPLAYER_STATUS, "MSG_AV_MEDIAPLAYER_STATUS"},
    {MSG_APP_ABORT, "MSG_APP_ABORT"},
    {MSG_APP_END, "MSG_APP_END"},
    {MSG_APP_RESUME, "MSG_APP_RESUME"},
    {MSG_APP_SUSPEND, "MSG_APP_SUSPEND"},
    {MSG_APP_GOT_OSD, "MSG_APP_GOT_OSD"},
    {MSG_APP_UPDATE, "MSG_APP_UPDATE"},
    {MSG_ENTRYFIELD_CURSOR_TIMEOUT, "MSG_ENTRYFIELD_CURSOR_TIMEOUT"},
    {MSG_DSMCC_FILE_AVAILABLE, "MSG_DSMCC_FILE_AVAILABLE"},
    {MSG_DSMCC_AUTO_BOOT_APP, "MSG_DSMCC_AUTO_BOOT_APP"},
    {MSG_DSMCC_FILE_UNAVAILABLE, "MSG_DSMCC_FILE_UNAVAILABLE"},
    {MSG_DSMCC_GOT_DATA_SERVICE, "MSG_DSMCC_GOT_DATA_SERVICE"},
    {MSG_DSMCC_NET_BOOT_INFO, "MSG_DSMCC_NET_BOOT_INFO"},
    {MSG_DSMCC_SERVICE_LEVEL_SIGNAL, "MSG_DSMCC_SERVICE_LEVEL_SIGNAL"},
    {MSG_DSMCC_APP_END, "MSG_DSMCC_APP_END"},
    {MSG_DSMCC_STREAM_EVENT_ARRIVED, "MSG_DSMCC_STREAM_EVENT_ARRIVED"},
    {MSG_DSMCC_STREAM_OBJECT_AVAILABLE, "MSG_DSMCC_STREAM_OBJECT_AVAILABLE"},
    {MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE, "MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE"},
    {MSG_ENGINE_QUIT, "MSG_ENGINE_QUIT"},
    {MSG_SELECT_PROFILE_PREP, "MSG_SELECT_PROFILE_PREP"},
    {MSG_SELECT_NEW_PROFILE, "MSG_SELECT_NEW_PROFILE"},
    {MSG_EXECUTE_COMMAND, "MSG_EXECUTE_COMMAND"},
    {MSG_DEFERRED_BOOT_SEARCH, "MSG_DEFERRED_BOOT_SEARCH"},
};

}  // namespace

const char* environmentMessageTypeToStr(uint32_t code) {
    code = mhegMessageCode(code);
    if (code >= 1 && code <= 33) return kEventNames[code];
    for (const Named& named : kNames) {
        if (named.code == code) return named.name;
    }
    return "UNEXPECTED MESSAGE TYPE";
}
