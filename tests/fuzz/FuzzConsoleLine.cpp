#include "tests/fuzz/FuzzTargets.h"

#include "diagnostics/KalvixerArguments.h"
#include "utilities/os/zidad_debug.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned g_heard;

void none(void* argument) { g_heard = g_heard * 31u + (argument == nullptr ? 1u : 2u); }

void integer(void* argument) { g_heard = g_heard * 31u + static_cast<unsigned>(*static_cast<int*>(argument)); }

// As "rt_gcsse" takes its word and number.
void window(void* argument) {
    const ZIDAD_DebugStringIntParam* words = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    uint32_t start = 0;
    bool valid = kalvixerScheduleWindow(words->text, words->value, &start);
    g_heard = g_heard * 31u + (valid ? start : 7u) + static_cast<unsigned>(strlen(words->text));
}

void rest(void* argument) { g_heard = g_heard * 31u + static_cast<unsigned>(strlen(static_cast<const char*>(argument))); }

}  // namespace

// Input: a line typed at the test console (up to its first zero byte), run as typed and as the
// word list a relayed command brings, with commands of each argument kind ("f_int", "f_win" as
// "rt_gcsse", ...); its words also read as numbers of a few ranges.
unsigned fuzzConsoleLine(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        ZIDAD_RegisterCommand("f_none", "", none, ZIDAD_DEBUG_PARAM_NONE);
        ZIDAD_RegisterCommand("f_int", "", integer, ZIDAD_DEBUG_PARAM_INT);
        ZIDAD_RegisterCommand("f_win", "", window, ZIDAD_DEBUG_PARAM_STRING_INT);
        ZIDAD_RegisterCommand("f_rest", "", rest, ZIDAD_DEBUG_PARAM_STRING);
        return true;
    }();
    (void)registered;
    g_heard = 0;
    std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    unsigned h = DebugCommandList::instance().call(line.data()) ? 1u : 0u;

    std::vector<std::string> words;
    for (size_t at = 0; at < text.size() && words.size() < 4;) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(&word[0]);
    pointers.push_back(nullptr);
    h = h * 31u + (ZIDAD_RunTestToolCommand(pointers.data()) ? 1u : 0u);

    const long long ranges[][2] = {{INT_MIN, INT_MAX}, {0, UINT32_MAX}, {0, 4294967}, {LLONG_MIN, LLONG_MAX}, {-5, 5}};
    for (const std::string& word : words) {
        for (const auto& range : ranges) {
            long long value = 0;
            h = h * 31u + (ZIDAD_DebugReadNumber(word.c_str(), range[0], range[1], &value) ? 1u : 0u);
            h = h * 31u + static_cast<unsigned>(value);
        }
    }
    return h * 31u + g_heard;
}
