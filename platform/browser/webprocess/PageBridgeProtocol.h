// The page bridge's wire between the web process's extension and the engine: one Unix stream
// connection per web process, lines of words separated by single spaces, each word
// percent-escaped (g_uri_escape_string with no reserved characters left).
//   request: "<number> <page id> <name> <argument>\n", numbers counting up from 1 per connection;
//   answer:  "<number> 1 <text>\n" (answered) or "<number> 0\n" (unavailable).
// The extension waits at most kPageCallWaitMs (or the wait the engine names in the extension's
// initialisation data, QUOLT_PAGE_CALL_WAIT_MS on a PC) for the answer of its request and drops
// answers to requests it gave up on. Pages are told of the receiver's state by WebKit user messages named
// kStateMessage, whose parameters are a GVariant "(ss)": the state's name and value.
#ifndef PLATFORM_BROWSER_WEBPROCESS_PAGEBRIDGEPROTOCOL_H
#define PLATFORM_BROWSER_WEBPROCESS_PAGEBRIDGEPROTOCOL_H

#include <glib.h>

#include <string>
#include <vector>

namespace pagebridge {

const int kPageCallWaitMs = 1000;
const char* const kStateMessage = "quolt-state";
// A script the plug-in host runs in a page's main frame (a page function a plug-in calls): a
// WebKit user message whose parameters are a GVariant "(s)".
const char* const kPluginCallMessage = "quolt-plugin-call";
// The longest request or answer line taken (a longer one ends the connection).
const unsigned kMaxLine = 64 * 1024;

// A text as one word of a line, and back.
inline std::string word(const std::string& text) {
    char* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
    std::string escapedWord = escaped;
    g_free(escaped);
    return escapedWord;
}

inline std::string text(const std::string& word) {
    char* plain = g_uri_unescape_string(word.c_str(), nullptr);
    std::string unescaped = plain ? plain : "";
    g_free(plain);
    return unescaped;
}

// The words of a line, split at each space (escaped words hold none).
inline std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> split;
    size_t from = 0;
    for (size_t space; (space = line.find(' ', from)) != std::string::npos; from = space + 1) split.push_back(line.substr(from, space - from));
    split.push_back(line.substr(from));
    return split;
}

}  // namespace pagebridge

#endif
