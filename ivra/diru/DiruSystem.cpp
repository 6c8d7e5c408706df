// The DSM-CC sizes, the receiver identifiers and the language preference.
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "porting/system/zaz_nvram.h"
#include "porting/system/zaz_settings.h"
#include "profile/ProfileAccessors.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/SubtitlePreference.h"
#include "slx/servicelist/AnySetTop.h"
#include "utilities/QuoltTracer.h"

#include <cctype>
#include <cstring>

static QuoltTracer s_tracer("diru", false);

namespace {

const int HOST_IDENTIFIER_LENGTH = 9;

// "ZQTSLX" and the version digits: the profile's three when it has a valid setting, "000" when its
// setting is not three digits, "760" when it has none.
void hostIdentifier(unsigned char* buffer) {
    // Nine characters and a terminator. The digits start at offset 6, so a setting of "123" gives
    // ZQTSLX123, while "12" or "12a" leaves the 000 in place.
    char identifier[HOST_IDENTIFIER_LENGTH + 1] = "ZQTSLX000";
    char setting[32] = {};
    if (!Profile_GetMHEGIdentifier(setting)) {
        std::memcpy(identifier + 6, "760", 3);
    } else if (std::strlen(setting) == 3 && std::isdigit(static_cast<unsigned char>(setting[0])) &&
               std::isdigit(static_cast<unsigned char>(setting[1])) && std::isdigit(static_cast<unsigned char>(setting[2]))) {
        std::memcpy(identifier + 6, setting, 3);
    }
    // The terminator stays behind: the caller's buffer needs nine bytes and does not become a C
    // string.
    std::memcpy(buffer, identifier, HOST_IDENTIFIER_LENGTH);
}

}  // namespace

unsigned DIRU_DSMCCMaximumCacheSize() { return static_cast<unsigned>(ZAZ_SettingsDsmccCacheLimit()); }

unsigned DIRU_DSMCCSectionQueueEntries() { return 96; }

int DIRU_DSMCCTargetSpecificModules() { return 0; }

// The host's own identifier follows the porting layer's: with two of those the count would be 3
// and index 2 the host's.
int DIRU_GetReceiverIdentifierCount() { return ZAZ_GetReceiverIdentifierCount() + 1; }

int DIRU_GetReceiverIdentifierLength(int index) {
    return index == ZAZ_GetReceiverIdentifierCount() ? HOST_IDENTIFIER_LENGTH : ZAZ_GetReceiverIdentifierLength();
}

void DIRU_GetReceiverIdentifier(int index, unsigned char* buffer) {
    if (buffer == nullptr) return;
    if (index == ZAZ_GetReceiverIdentifierCount()) {
        hostIdentifier(buffer);
    } else {
        ZAZ_GetReceiverIdentifier();
    }
}

void DIRU_GetLanguagePreference(char* language) {
    if (language == nullptr) return;
    // The fallback is written first, four bytes with its zero, so the early return below leaves a
    // complete string. The caller's buffer must hold four bytes.
    std::memcpy(language, "und", 4);
    AnyDiruSetTop* setTop = DIRU_SetTop();
    SubtitleIF* subtitles = setTop != nullptr ? setTop->setTop().subtitle(DECODER_SET_MAIN) : nullptr;
    if (subtitles == nullptr) return;
    SubtitlePreference preference;
    subtitles->getPreference(preference);
    const char* first = preference.languages[0].language.charArray();
    // At most three letters are taken and the zero follows them, which keeps the write within the
    // same four bytes; a shorter code ends at its own zero.
    size_t length = strnlen(first, 3);
    std::memcpy(language, first, length);
    language[length] = '\0';
}
