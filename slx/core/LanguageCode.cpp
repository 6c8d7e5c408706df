/*
 * Stores language codes of up to three characters and converts them between the forms broadcasters
 * send and the canonical bibliographic ones. Setting a code keeps the text as it came; normalise
 * then lower-cases it and replaces it through a binary search of the alias table, with a one-entry
 * cache shared by all objects in front. convertToNonBiblStr goes the other way with a full scan,
 * because the table is sorted by alias and not by canonical code. A new alias must be inserted at
 * its sorted place, or the search can miss it and others.
 */
#include "slx/core/LanguageCode.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

// Aliases of ISO 639 languages and the canonical ISO 639-2 bibliographic code of each, sorted
// by alias for binary search: the two-letter ISO 639-1 codes, then the terminology and other
// three-letter forms broadcasters send.
const LanguageCode::Alias ALIASES[] = {
    {"aa", "aar"}, {"ab", "abk"}, {"ae", "ave"}, {"af", "afr"}, {"ak", "aka"}, {"am", "amh"},
    {"an", "arg"}, {"ar", "ara"}, {"as", "asm"}, {"av", "ava"}, {"ay", "aym"}, {"az", "aze"},
    {"ba", "bak"}, {"be", "bel"}, {"bg", "bul"}, {"bh", "bih"}, {"bi", "bis"}, {"bm", "bam"},
    {"bn", "ben"}, {"bo", "tib"}, {"bod", "tib"}, {"br", "bre"}, {"bs", "bos"}, {"ca", "cat"},
    {"ce", "che"}, {"ces", "cze"}, {"ch", "cha"}, {"co", "cos"}, {"cr", "cre"}, {"cs", "cze"},
    {"cu", "chu"}, {"cv", "chv"}, {"cy", "wel"}, {"cym", "wel"}, {"da", "dan"}, {"de", "ger"},
    {"deu", "ger"}, {"dv", "div"}, {"dz", "dzo"}, {"ee", "ewe"}, {"el", "gre"}, {"ell", "gre"},
    {"en", "eng"}, {"eo", "epo"}, {"es", "spa"}, {"esl", "spa"}, {"esp", "spa"}, {"et", "est"},
    {"eu", "baq"}, {"eus", "baq"}, {"fa", "per"}, {"fas", "per"}, {"ff", "ful"}, {"fi", "fin"},
    {"fj", "fij"}, {"fo", "fao"}, {"fr", "fre"}, {"fra", "fre"}, {"frr", "fry"}, {"frs", "fry"},
    {"fy", "fry"}, {"ga", "gle"}, {"gae", "gla"}, {"gag", "glg"}, {"gd", "gla"}, {"gdh", "gla"},
    {"gl", "glg"}, {"gn", "grn"}, {"gu", "guj"}, {"gv", "glv"}, {"ha", "hau"}, {"he", "heb"},
    {"hi", "hin"}, {"ho", "hmo"}, {"hr", "hrv"}, {"ht", "hat"}, {"hu", "hun"}, {"hy", "arm"},
    {"hye", "arm"}, {"hz", "her"}, {"ia", "ina"}, {"id", "ind"}, {"ie", "ile"}, {"ig", "ibo"},
    {"ii", "iii"}, {"ik", "ipk"}, {"io", "ido"}, {"is", "ice"}, {"isl", "ice"}, {"it", "ita"},
    {"iu", "iku"}, {"ja", "jpn"}, {"jv", "jav"}, {"ka", "geo"}, {"kat", "geo"}, {"kg", "kon"},
    {"ki", "kik"}, {"kj", "kua"}, {"kk", "kaz"}, {"kl", "kal"}, {"km", "khm"}, {"kn", "kan"},
    {"ko", "kor"}, {"kr", "kau"}, {"ks", "kas"}, {"ku", "kur"}, {"kv", "kom"}, {"kw", "cor"},
    {"ky", "kir"}, {"la", "lat"}, {"lb", "ltz"}, {"lg", "lug"}, {"li", "lim"}, {"ln", "lin"},
    {"lo", "lao"}, {"lt", "lit"}, {"lu", "lub"}, {"lv", "lav"}, {"me", "mne"}, {"mg", "mlg"},
    {"mh", "mah"}, {"mi", "mao"}, {"mk", "mac"}, {"mkd", "mac"}, {"ml", "mal"}, {"mn", "mon"},
    {"mr", "mar"}, {"mri", "mao"}, {"ms", "may"}, {"msa", "may"}, {"mt", "mlt"}, {"my", "bur"},
    {"mya", "bur"}, {"na", "nau"}, {"nb", "nob"}, {"nd", "nde"}, {"ne", "nep"}, {"ng", "ndo"},
    {"nl", "dut"}, {"nld", "dut"}, {"nn", "nno"}, {"nno", "nor"}, {"no", "nor"}, {"nob", "nor"},
    {"nr", "nbl"}, {"nv", "nav"}, {"ny", "nya"}, {"oc", "oci"}, {"oj", "oji"}, {"om", "orm"},
    {"or", "ori"}, {"os", "oss"}, {"pa", "pan"}, {"pi", "pli"}, {"pl", "pol"}, {"ps", "pus"},
    {"pt", "por"}, {"qu", "que"}, {"rm", "roh"}, {"rn", "run"}, {"ro", "rum"}, {"ron", "rum"},
    {"ru", "rus"}, {"rw", "kin"}, {"sa", "san"}, {"sc", "srd"}, {"sd", "snd"}, {"se", "sme"},
    {"sg", "sag"}, {"si", "sin"}, {"sk", "slo"}, {"sl", "slv"}, {"slk", "slo"}, {"sm", "smo"},
    {"sn", "sna"}, {"so", "som"}, {"sq", "alb"}, {"sqi", "alb"}, {"sr", "srp"}, {"ss", "ssw"},
    {"st", "sot"}, {"su", "sun"}, {"sv", "swe"}, {"sve", "swe"}, {"sw", "swa"}, {"ta", "tam"},
    {"te", "tel"}, {"tg", "tgk"}, {"th", "tha"}, {"ti", "tir"}, {"tk", "tuk"}, {"tl", "tgl"},
    {"tn", "tsn"}, {"to", "ton"}, {"tr", "tur"}, {"ts", "tso"}, {"tt", "tat"}, {"tw", "twi"},
    {"ty", "tah"}, {"ug", "uig"}, {"uk", "ukr"}, {"ur", "urd"}, {"uz", "uzb"}, {"ve", "ven"},
    {"vi", "vie"}, {"vo", "vol"}, {"wa", "wln"}, {"wo", "wol"}, {"xh", "xho"}, {"yi", "yid"},
    {"yo", "yor"}, {"za", "zha"}, {"zh", "chi"}, {"zho", "chi"}, {"zu", "zul"},
};

const unsigned ALIAS_COUNT = sizeof ALIASES / sizeof ALIASES[0];

// Changes ASCII letters only and does not depend on the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A code of up to three characters as a number whose order is the text's (first character in
// the high byte, missing ones as 0).
uint32_t keyOf(const char* code) {
    // "de" becomes 0x646500 and "deu" 0x646575, so the shorter code sorts just before the longer
    // one, as in the table.
    uint32_t key = 0;
    for (unsigned i = 0; i < 3; ++i) {
        unsigned char c = static_cast<unsigned char>(code[i]);
        key = key << 8 | c;
        if (c == 0) {
            // Moves a short code up to the high bytes: "d" has reached 0x6400 here and becomes
            // 0x640000. Stopping at the zero also keeps the loop from reading past the end of the
            // text.
            key <<= 8 * (2 - i);
            break;
        }
    }
    return key;
}

// The aliases' keys, in the aliases' order (sorted, as the text order is the key order).
struct AliasKeys {
    uint32_t keys[ALIAS_COUNT];
    AliasKeys() {
        for (unsigned i = 0; i < ALIAS_COUNT; ++i) keys[i] = keyOf(ALIASES[i].alias);
    }
};

// The entry for an alias, or null: a binary search over the aliases' keys, so a language code read
// for every event costs a few integer compares.
const LanguageCode::Alias* findAlias(const char* code) {
    // Filled once, on the first lookup; index i stands for ALIASES[i], which lets a hit in the
    // keys return the entry directly.
    static const AliasKeys aliasKeys;
    uint32_t key = keyOf(code);
    unsigned low = 0;
    unsigned high = ALIAS_COUNT;
    // The candidates are always low up to but not including high. Each miss drops middle itself,
    // so the range shrinks until it is empty and the loop ends.
    while (low < high) {
        unsigned middle = (low + high) / 2;
        uint32_t k = aliasKeys.keys[middle];
        if (k == key) return &ALIASES[middle];
        if (k < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

}  // namespace

LanguageCode::LanguageCode() {
    set("und");
}

// Neither lower-cases nor resolves aliases: "DEU" stays "DEU" until normalise turns it into "ger".
LanguageCode::LanguageCode(const char* text) {
    set(text);
}

LanguageCode& LanguageCode::operator=(const char* text) {
    set(text);
    return *this;
}

// Text beyond three characters is cut off. Null gives an empty code, which is not the "und" of the
// default constructor.
void LanguageCode::set(const char* text) {
    // Clearing first leaves zeros behind a shorter code; keyOf and strcmp take them as its end.
    std::memset(m_chars, 0, sizeof m_chars);
    for (unsigned i = 0; text != nullptr && i < 3 && text[i] != '\0'; ++i) m_chars[i] = text[i];
}

// Reads at most three bytes and needs no terminator after them, so it can take a code straight
// from a longer run of bytes. A zero byte ends the code early and null leaves it empty.
void LanguageCode::setFromBytes(const unsigned char* bytes) {
    std::memset(m_chars, 0, sizeof m_chars);
    for (unsigned i = 0; bytes != nullptr && i < 3 && bytes[i] != 0; ++i) m_chars[i] = static_cast<char>(bytes[i]);
}

void LanguageCode::lowerCase() {
    for (unsigned i = 0; i < 3 && m_chars[i] != '\0'; ++i) m_chars[i] = lower(m_chars[i]);
}

// The last input in the low 32 bits and its result in the high 32 bits, shared by all objects.
// Both halves sit in one atomic so that a reader can never pair one thread's input with another's
// result.
std::atomic<uint64_t> LanguageCode::s_lastNormalisation(0);

void LanguageCode::normalise() {
    uint32_t in = word();
    // Relaxed order is enough because the value carries everything that is used. Threads that
    // overwrite each other's entry only cause another table search.
    uint64_t last = s_lastNormalisation.load(std::memory_order_relaxed);
    // Zero is excluded because it is also the initial value, which holds no result.
    if (in != 0 && in == static_cast<uint32_t>(last)) {
        uint32_t result = static_cast<uint32_t>(last >> 32);
        std::memcpy(m_chars, &result, sizeof result);
        return;
    }
    // Must come before the lookup, as the aliases are in lower case and the search compares exact
    // bytes.
    lowerCase();
    const Alias* a = findAlias(m_chars);
    // Without an alias the lower-cased code stays: "GER" becomes "ger", which is canonical already
    // and not in the alias column.
    if (a != nullptr) set(a->canonical);
    // The key is the word from before lower-casing, so "DE" and "de" are separate inputs. After
    // "de" the entry holds "de" and "ger", and the next "de" skips the search.
    s_lastNormalisation.store(static_cast<uint64_t>(word()) << 32 | in, std::memory_order_relaxed);
}

// Lower-cases this object as a side effect. It expects a canonical code: "ger" gives "de", while
// "deu" gives the empty text. Callers must use the returned pointer, since out is not written when
// there is no two-letter form.
const char* LanguageCode::convertToNonBiblStr(char out[4]) {
    lowerCase();
    const Alias* best = nullptr;
    for (unsigned i = 0; i < ALIAS_COUNT; ++i) {
        // Keeps the shortest alias, so the scan must run to the end: for "fry" it meets "frr"
        // first and replaces it with "fy" later.
        if (std::strcmp(ALIASES[i].canonical, m_chars) == 0 &&
            (best == nullptr || std::strlen(ALIASES[i].alias) < std::strlen(best->alias))) {
            best = &ALIASES[i];
        }
    }
    // Canonical codes are exactly those with a two-letter alias.
    if (best == nullptr || std::strlen(best->alias) != 2) return "";
    // The fill supplies the terminator, as the copy below brings just the two letters.
    std::memset(out, 0, 4);
    std::memcpy(out, best->alias, 2);
    return out;
}

// Has no end marker; walk it with aliasCount().
const LanguageCode::Alias* LanguageCode::aliasTable() {
    return ALIASES;
}

unsigned LanguageCode::aliasCount() {
    return ALIAS_COUNT;
}
