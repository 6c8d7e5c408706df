/*
 * Translates key ids into two sets of names, hands pressed keys to one registered call-back and
 * stores a code per remote key. Both name lookups turn an id into a table index by subtracting
 * 512, after a range check. A key press takes a copy of the current call-back pair under the
 * mutex, releases it, logs the key if it has a profile name and then makes the call on the
 * caller's own thread. The codes bypass that mutex: each one is a separate atomic.
 */
#include "porting/system/zaz_keys.h"

#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <mutex>

// Ids must stay contiguous and ascending from 512: the lookup goes by position and never compares
// the id field. An entry inserted in the middle would shift the name of each later key.
const ZAZ_KeyName keypress_table[ZAZ_KEY_NAME_COUNT] = {
    {512, "zero"}, {513, "one"}, {514, "two"}, {515, "three"}, {516, "four"}, {517, "five"}, {518, "six"},
    {519, "seven"}, {520, "eight"}, {521, "nine"}, {522, "up"}, {523, "down"}, {524, "left"}, {525, "right"},
    {526, "select"}, {527, "text"}, {528, "exit"}, {529, "red"}, {530, "green"}, {531, "yellow"},
    {532, "blue"}, {533, "stop"}, {534, "play"}, {535, "pause"}, {536, "skipb"}, {537, "skipf"},
    {538, "rewind"}, {539, "fforward"}, {540, "playpause"}, {541, "text_pat_mix"}, {542, "mix"},
    {543, "power"}, {544, "volume_up"}, {545, "volume_down"}, {546, "mute"}, {547, "program_up"},
    {548, "program_down"}, {549, "tv"}, {550, "video"}, {551, "audio"}, {552, "aux"}, {553, "radio"},
    {554, "services"}, {555, "favourites"}, {556, "info"}, {557, "menu"}, {558, "subtitle"}, {559, "wide"},
    {560, "epg"}, {561, "previous"}, {562, "page_up"}, {563, "page_down"}, {564, "preset"}, {565, "pip"},
    {566, "pipprogramup"}, {567, "pipprogramdown"}, {568, "pap"}, {569, "pip_pap"}, {570, "pip_swap"},
    {571, "pap_swap"}, {572, "swap"}, {573, "toggle_active_window"}, {574, "sleep"}, {575, "lang"},
    {576, "mhp_app"}, {577, "mhp_tv"}, {578, "mhp_back"}, {579, "record"}, {580, "timers"}, {581, "playlist"},
    {582, "teletext_mix"}, {583, "teletext_hold"}, {584, "teletext_reveal"}, {585, "teletext_index"},
    {586, "teletext_subpage"}, {587, "teletext_update"}, {588, "mheg_epg"}, {589, "pc"}, {590, "dual"},
    {591, "media_browser"}, {592, "internet_settings"}, {593, "quick_menu"}, {594, "multimedia"},
    {595, "options"}, {596, "devices"}, {597, "channels"}, {598, "prev"}, {599, "next"}, {600, "help"},
    {601, "effect"}, {602, "yahoo"}, {603, "exit_2"}, {604, "tvdvd"}, {605, "mybutton"},
    {606, "long_mybutton"}, {607, "mybutton2"}, {608, "long_mybutton2"}, {609, "previous_track"},
    {610, "next_track"}, {611, "catchup"}, {612, "interactive"}, {613, "social"}, {614, "vod"},
    {615, "media"}, {616, "freeze"}, {617, "av"}, {618, "format"}, {619, "mode"}, {620, "cancel"},
    {621, "tv_radio"}, {622, "portal"}, {623, "signal"}, {624, "curved_right"}, {625, "curved_left"},
    {626, "equalizer_mode"}, {627, "end_of_remote_keys"}, {628, "auto_install_menu"}, {629, "install_menu"},
    {630, "settings_menu"}, {631, "service_menu"}, {632, "channel_list"}, {633, "sources_menu"},
    {634, "option"}, {635, "tools"}, {636, "link"}, {637, "browser"}, {638, "surround"}, {639, "hotelmenu"},
    {640, "scroll_up"}, {641, "scroll_down"}, {642, "scroll_left"}, {643, "scroll_right"}, {644, "zoom_in"},
    {645, "zoom_out"}, {646, "user_0"}, {647, "user_1"}, {648, "user_2"}, {649, "user_3"}, {650, "user_4"},
    {651, "user_5"}, {652, "user_6"}, {653, "user_7"}, {654, "user_8"}, {655, "user_9"}, {656, "user_a"},
    {657, "user_b"}, {658, "user_c"}, {659, "user_d"}, {660, "user_e"}, {661, "user_f"}, {662, "user_10"},
    {663, "user_11"}, {664, "user_12"}, {665, "user_13"}, {666, "user_14"}, {667, "user_15"},
    {668, "user_16"}, {669, "user_17"}, {670, "user_18"}, {671, "user_19"}, {672, "user_1a"},
    {673, "user_1b"}, {674, "user_1c"}, {675, "user_1d"}, {676, "user_1e"}, {677, "user_1f"},
    {678, "front_one"}, {679, "front_two"}, {680, "front_three"}, {681, "front_four"}, {682, "front_down"},
    {683, "front_up"}, {684, "front_left"}, {685, "front_right"}, {686, "front_select"}, {687, "front_menu"},
    {688, "front_standby"},
};

// Runs parallel to the first 116 entries of keypress_table, so both must change together. The
// spellings can't be derived from each other: id 536 is "skipb" there and "KeySkipBackward" here.
const char* const key_names[ZAZ_PROFILE_KEY_COUNT] = {
    "KeyZero", "KeyOne", "KeyTwo", "KeyThree", "KeyFour", "KeyFive", "KeySix", "KeySeven", "KeyEight",
    "KeyNine", "KeyUp", "KeyDown", "KeyLeft", "KeyRight", "KeySelect", "KeyText", "KeyExit", "KeyRed",
    "KeyGreen", "KeyYellow", "KeyBlue", "KeyStop", "KeyPlay", "KeyPause", "KeySkipBackward", "KeySkipForward",
    "KeyRewind", "KeyFforward", "KeyPlayPause", "KeyTextPatMix", "KeyMix", "KeyPower", "KeyVolumeUp",
    "KeyVolumeDown", "KeyMute", "KeyProgramUp", "KeyProgramDown", "KeyTv", "KeyVideo", "KeyAudio", "KeyAux",
    "KeyRadio", "KeyServices", "KeyFavourites", "KeyInfo", "KeyMenu", "KeySubtitle", "KeyWide", "KeyEpg",
    "KeyPrevious", "KeyPageUp", "KeyPageDown", "KeyPreset", "KeyPip", "KeyPipProgramUp", "KeyPipProgramDown",
    "KeyPap", "KeyPipPap", "KeyPipSwap", "KeyPapSwap", "KeySwap", "KeyToggleWindow", "KeySleep", "KeyLang",
    "KeyMhpApp", "KeyMhpTv", "KeyMhpBack", "KeyRecord", "KeyTimers", "KeyPlaylist", "KeyTextMix",
    "KeyTextHold", "KeyTextReveal", "KeyTextIndex", "KeyTextSubpage", "KeyTextUpdate", "KeyMhpEpg", "KeyPc",
    "KeyDual", "KeyMediaBrowser", "KeyInternetSettings", "KeyQuickMenu", "KeyMultimedia", "KeyOptions",
    "KeyDevices", "KeyChannels", "KeyPrev", "KeyNext", "KeyHelp", "KeyEffects", "KeyYahoo", "KeyExit2",
    "KeyTvDvd", "KeyMyButton", "KeyLongMyButton", "KeyMyButton2", "KeyLongMyButton2", "KeyPreviousTrack",
    "KeyNextTrack", "KeyCatchup", "KeyInteractive", "KeySocial", "KeyVod", "KeyMedia", "KeyFreeze", "KeyAV",
    "KeyFormat", "KeyMode", "KeyCancel", "KeyTvRadio", "KeyPortal", "KeySignal", "KeyCurvedRight",
    "KeyCurvedLeft", "KeyEqualizerMode", "KeyEndOfRemoteKeys",
};

namespace {

// The pairs are written by registration and read by every key source: a small lock keeps each
// read whole; the call-back itself is always called without it.
std::mutex g_callbackLock;
ZAZ_KeypressCallback g_current = {nullptr, nullptr};
ZAZ_KeypressCallback g_previous = {nullptr, nullptr};

// Zero until the constructor below runs, since static storage starts zeroed.
std::atomic<int32_t> g_vrCodes[ZAZ_PROFILE_KEY_COUNT];

// Fills the table during static initialisation, before main. A code stored earlier, from another
// static constructor, would be overwritten with 255, so codes must be set after start-up.
struct VrTableFill {
    VrTableFill() {
        for (auto& code : g_vrCodes) code.store(255);
    }
} g_vrTableFill;

}  // namespace

const char* zaz_key_short_name(ZAZ_keypressId key) {
    // The id is signed and unchecked by callers such as the key delivery below: 511 would
    // otherwise give index -1, and 689 index 177, one past the end.
    if (key < ZAZ_KEY_ZERO || key > ZAZ_KEY_LAST_NAMED) return nullptr;
    return keypress_table[key - ZAZ_KEY_ZERO].name;
}

const char* zaz_key_profile_name(ZAZ_keypressId key) {
    // Stops at 627, earlier than the short names: front-panel id 683 has a short name but yields
    // null here.
    if (key < ZAZ_KEY_ZERO || key > ZAZ_KEY_LAST_REMOTE) return nullptr;
    return key_names[key - ZAZ_KEY_ZERO];
}

// Returns the pair by value, so function and data come from the same registration even if another
// thread installs a new one meanwhile.
ZAZ_KeypressCallback zaz_keys_current_callback() {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    return g_current;
}

// Locks separately from the current-pair getter; calling both doesn't give one consistent
// snapshot, as an install may fall between them.
ZAZ_KeypressCallback zaz_keys_previous_callback() {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    return g_previous;
}

void zaz_keys_install_callback(ZAZ_KeypressCallback callback) {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    // Must come before the next assignment, or both pairs would hold the new call-back. Only one
    // level is kept: installing A, B, then C leaves B as previous and A is gone.
    g_previous = g_current;
    g_current = callback;
}

void zaz_keys_restore_previous_callback() {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    // After installing A then B, this makes A both current and previous, so a second restore
    // changes nothing.
    g_current = g_previous;
}

void zaz_keys_clear_callbacks() {
    std::lock_guard<std::mutex> lock(g_callbackLock);
    g_current = ZAZ_KeypressCallback{nullptr, nullptr};
    g_previous = ZAZ_KeypressCallback{nullptr, nullptr};
}

int ZAZ_CallKeyPressFunction(ZAZ_keypressId key) {
    // The lock is already released when this returns, so the call-back may itself install or
    // restore a pair without deadlocking on the non-recursive mutex. A pair replaced right after
    // the copy can still be called once more, so its data must outlive calls in progress.
    ZAZ_KeypressCallback callback = zaz_keys_current_callback();
    if (callback.function == nullptr) return 0;
    // The name only decides whether a line is printed. An id without one, such as 683 or 715, is
    // still delivered and still returns 1.
    if (const char* name = zaz_key_profile_name(key)) ZIDAD_DebugPrintf("-> key_code:%d  [%s]\n", key, name);
    callback.function(key, callback.data);
    return 1;
}

// Out-of-range indexes give 255, the same as an entry not yet filled, so callers can't tell the
// two apart. The unsigned type also covers keys below 512: 511 - 512 wraps to a huge index.
int32_t zaz_vr_code(unsigned index) { return index < ZAZ_PROFILE_KEY_COUNT ? g_vrCodes[index].load() : 255; }

void zaz_vr_set_code(unsigned index, int32_t code) {
    // An index of 116 or more is dropped silently.
    if (index < ZAZ_PROFILE_KEY_COUNT) g_vrCodes[index].store(code);
}
