#include "media/MediaPlayerTextHelper.h"

#include "slx/core/ISO8859.h"
#include "slx/core/LanguageCode.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <string>

namespace {
QuoltTracer s_tracer("slx/mp/SubtitleHandler", false);

struct LanguageTable {
    int part;
    const char* codes[18];
};

const LanguageTable kTables[] = {
    {1, {"zaz"}},
    {2, {"bos", "chu", "cze", "hrv", "pol", "rum", "scr", "slo", "slv"}},
    {3, {"ces", "epo", "hun", "mlt"}},
    {4, {"est", "lit"}},
    {5, {"arm", "aze", "bel", "bul", "kaz", "kir", "mac", "rus", "scc", "tuk", "ukr"}},
    {6, {"ara"}},
    {7, {"gre"}},
    {8, {"heb", "yid"}},
    {9, {"afr", "alb", "baq", "cat", "dan", "dut", "eng", "fin", "fre", "ita", "nno", "nor", "por", "spa", "swe", "tur", "wel"}},
    {10, {"lav"}},
};

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}
}  // namespace

void MediaPlayerTextHelper::setLanguageTable(int table) { m_table = table >= 1 && table <= 16 ? table : DEFAULT_TABLE; }

int MediaPlayerTextHelper::tableForLanguage(const char* code) {
    if (code == nullptr) return DEFAULT_TABLE;
    for (const LanguageTable& table : kTables) {
        for (const char* listed : table.codes) {
            if (listed != nullptr && std::strcmp(listed, code) == 0) return table.part;
        }
    }
    return DEFAULT_TABLE;
}

void MediaPlayerTextHelper::setLanguagePreference(const LanguageCode& language) { m_table = tableForLanguage(language.charArray()); }

bool MediaPlayerTextHelper::prepareText(const unsigned char* bytes, unsigned length, UString& out) const {
    if (bytes == nullptr || length == 0) return false;
    Unicode::ISO8859 table;
    if (!table.initialise(static_cast<unsigned>(m_table))) return false;
    std::string utf8;
    utf8.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        unsigned short code = table.convertToUnicode(bytes[i]);
        // A byte the part leaves unassigned becomes the replacement character.
        appendUtf8(utf8, code == 0 && bytes[i] != 0 ? 0xFFFD : code);
    }
    out = UString(utf8.data(), static_cast<unsigned>(utf8.size()));
    return true;
}

bool MediaPlayerTextHelper::prepareUTF8Text(const unsigned char* bytes, unsigned length, UString& out) const {
    if (bytes == nullptr || length == 0) return false;
    out = UString(bytes, length);
    return true;
}

void MediaPlayerTextHelper::convertText(UString& out, const char* text) const {
    out.clear();
    if (text != nullptr) prepareText(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)), out);
}
