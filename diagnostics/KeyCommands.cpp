#include "diagnostics/KeyCommands.h"

#include "diagnostics/ConsoleCommand.h"
#include "diagnostics/KeyNameTable.h"
#include "diagnostics/KeySequence.h"
#include "ivra/AnyZAZKeypressHandler.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"
#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

// The console's key names, as runs of consecutive ids ("media_browser" and "multimedia" share 591).
const KeyNameTable::Run kKeyRuns[] = {
    {512, "0 1 2 3 4 5 6 7 8 9 up down left right ok text exit red green yellow blue stop play pause skipb skipf rewind "
          "fforward playpause text_pat_mix mix standby vol+ vol- mute prog+ prog- tv video audio aux radio services "
          "favourites info menu subtitles wide guide previous pgup pgdown preset pip pipprogramup pipprogramdown pap "
          "pippap pip_swap pap_swap swap toggle_active_window sleep lang mhp_app mhp_tv mhp_back record timers playlist "
          "teletext_mix teletext_hold teletext_reveal teletext_index teletext_subpage teletext_update mheg_epg pc dual "
          "media_browser internet_settings quick_menu"},
    {591, "multimedia"},
    {595, "options devices channels prev next help effect"},
    {604, "tv/dvd"},
    {602, "yahoo exit2"},
    {605, "mybutton long_mybutton mybutton2 long_mybutton2 previous_track next_track catchup interactive social vod media "
          "freeze scart_off_on change_hdmi_res switch_channels_mode back switch_tv_radio portal signal curved_right "
          "curved_left equalizer_mode invalid auto_install_menu install_menu settings_menu service_menu channel_list "
          "sources_menu option tools link browser surround hotelmenu scroll_up scroll_down scroll_left scroll_right "
          "zoom_in zoom_out user0 user1 user2 user3 user4 user5 user6 user7 user8 user9 usera userb userc userd usere "
          "userf user10 user11 user12 user13 user14 user15 user16 user17 user18 user19 user1a user1b user1c user1d "
          "user1e user1f front1 front2 front3 front4 frontdown frontup frontleft frontright frontselect frontmenu "
          "frontstandby mmiclose long_0 long_1 long_2 long_3 long_4 long_5 long_6 long_7 long_8 long_9 long_fforward "
          "long_rewind key_go_first_item key_go_first_item_group translation_fit_check front_down_sense front_up_sense "
          "front_left_sense front_right_sense front_select_sense front_menu_sense front_standby_sense "
          "front_no_key_sense long_program_up long_program_down"},
};

const KeyNameTable& keyTable() {
    static const KeyNameTable* table = new KeyNameTable(kKeyRuns);
    return *table;
}

// The key names of the key-string characters other than the digits.
struct KeyCode {
    char code;
    const char* name;
};

const KeyCode kKeyCodes[] = {
    {'!', "standby"}, {'+', "prog+"},  {'-', "prog-"},     {'<', "pgdown"}, {'>', "pgup"},     {'B', "blue"},
    {'G', "green"},   {'R', "red"},    {'Y', "yellow"},    {'b', "subtitles"}, {'d', "down"}, {'u', "up"},
    {'l', "left"},    {'r', "right"},  {'e', "exit"},      {'f', "favourites"}, {'g', "guide"}, {'i', "info"},
    {'m', "menu"},    {'o', "ok"},     {'p', "previous"},  {'s', "services"}, {'t', "timers"}, {'w', "wide"},
    {'x', "text"},
};

const char kMissingName[] = "Missing key name (might need to be in quotes)\n\n";
const size_t STAR_COPY_LENGTH = 80;

// A message line: the marker "#*", then the text, without a trace header whatever the level.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    char text[1200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s", text));
}

// The key handler, and the lock that keeps it alive while a key is handed to it (the call out
// under the lock is short: the remote control only queues the key).
std::mutex s_handlerLock;
AnyZAZKeypressHandler* s_handler = nullptr;

void deliver(ZAZ_keypressId key) {
    std::lock_guard<std::mutex> hold(s_handlerLock);
    if (s_handler != nullptr) s_handler->handleKeypress(key);
}

KeySequence& keySequence() {
    static KeySequence* sequence = new KeySequence(keycommands::runKeyString);
    return *sequence;
}

// One marker, then a line per row with its position.
void showKeyList() {
    trace_output(&s_tracer, 0, 0, 0, trace_string("#*"));
    const KeyNameTable& table = keyTable();
    for (size_t i = 0; i < table.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%02d %s\n", static_cast<int>(i), table.row(i).name.c_str());
        ZIDAD_DebugOut(line, 0);
    }
}

const char* wordOf(void* argument) {
    const ZIDAD_DebugStringIntParam* words = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    return words != nullptr && words->text != nullptr ? words->text : "";
}

// Set once the thread was ended for a null key handler: the next handler starts a new life.
bool s_ended = false;

}  // namespace

void setTesttoolKeyHandler(AnyZAZKeypressHandler* handler) {
    if (handler == nullptr) {
        keySequence().endThread();
        s_ended = true;
    } else if (s_ended) {
        keySequence().setSequence("");
        s_ended = false;
    }
    std::lock_guard<std::mutex> hold(s_handlerLock);
    s_handler = handler;
}

namespace keycommands {

void stopKeySequence(void*) {
    say("stopKeySequence\n");
    keySequence().setPlaying(false);
}

void playKeySequence(void*) {
    say("playKeySequence\n");
    keySequence().setPlaying(true);
}

void keyPressByName(void* argument) {
    const char* word = wordOf(argument);
    if (word[0] == '\0') {
        say("%s", kMissingName);
        showKeyList();
        return;
    }
    if (word[0] == '*') {
        std::string copy(word, std::min(std::strlen(word), STAR_COPY_LENGTH));
        keycommands::runKeyString(copy.c_str() + 1);
        return;
    }
    ZAZ_keypressId key = keyTable().last(word);
    if (key >= 0) {
        deliver(key);
        return;
    }
    say("%s is not a valid key string. Use one of the following:\n", word);
    showKeyList();
}

void setKeySequence(void* argument) {
    const char* word = wordOf(argument);
    KeySequence& sequence = keySequence();
    say("setKeySequence\n");
    if (word[0] == '\0') {
        std::string current = sequence.sequence();
        if (current.empty()) {
            say("%s", kMissingName);
            showKeyList();
            return;
        }
        say("setKeySequence : Current <%s>\n", current.c_str());
    }
    sequence.setSequence(word);
    say("setKeySequence : <%s>\n", sequence.sequence().c_str());
    if (!sequence.threadExists() && !sequence.startThread()) say("Unable to create CI thread\n");
}

ZAZ_keypressId keyByName(const char* name) { return keyTable().last(name); }

unsigned keyCount() { return static_cast<unsigned>(keyTable().size()); }

bool runKeyString(const char* keys) {
    StepClock& clock = StepClock::instance();
    for (const char* at = keys; *at != '\0'; ++at) {
        if (*at == ',' || *at == '.') {
            unsigned ms = *at == ',' ? 200 : 1000;
            say("Sleep %u ms\n", ms);
            clock.sleepUntil(clock.now() + ms);
            continue;
        }
        char digit[2] = {*at, '\0'};
        const char* name = nullptr;
        if (*at >= '0' && *at <= '9') name = digit;
        for (const KeyCode& code : kKeyCodes) {
            if (code.code == *at) name = code.name;
        }
        ZAZ_keypressId key = name != nullptr ? keyTable().last(name) : -1;
        if (key < 0) {
            say("Not a valid key string '%s' sequence\n", keys);
            stopKeySequence(nullptr);
            return false;
        }
        deliver(key);
    }
    return true;
}

}  // namespace keycommands
