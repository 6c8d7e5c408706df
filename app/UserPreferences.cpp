/*
 * Holds the receiver's settings in one in-memory Record and mirrors them in persistent storage
 * through m_control as a fixed-layout block. The constructor only sets defaults; initialise must
 * run before stored values are seen. Setters drop values out of range or unchanged, pass some on
 * to m_control, update the record and mostly end in changed(), which writes the whole block unless
 * writes are deferred and then calls the listener. m_written keeps the bytes last loaded or
 * successfully written, so that hasUnwrittenChanges can compare. Two further flags live in a
 * separate configuration block with its own write path.
 */
#include "app/UserPreferences.h"

#include "ivra/IVRAControlInterface.h"
#include "slx/av/AudioPreferences.h"
#include "slx/core/LittleEndian.h"
#include "slx/descriptors/TargetRegion.h"
#include "utilities/QuoltTracer.h"

#include <array>
#include <cstring>

// The settings as the program holds them; encode/decode turn them into the block's bytes and back
// (little-endian, offsets as in docs/preferences.md).
struct UserPreferences::Record {
    // The initialisers in this struct are the defaults, because applyDefaults simply assigns a
    // fresh Record. decodeDvr repeats some of them as literals (2, 30, 4) for stored values out of
    // range, so the two places must change together.
    uint32_t country = 13;
    uint8_t menuLock = 0;
    uint8_t guidanceMode = 0;
    uint8_t favouriteMode = 0;
    uint8_t favouritesList = 0;
    uint8_t channelListType = 0;
    uint8_t epgFavourites = 0;
    // Four digits with no terminating zero: code that needs a C string has to build one with an
    // explicit length of 4.
    char pin[4] = {'0', '0', '0', '0'};
    uint8_t tvAspectRatio = 1;
    uint8_t videoConversion = 0;
    uint8_t scartMode = 0;
    uint8_t vcrScartMode = 0;
    uint8_t lowPower = 1;
    uint8_t autoStandby = 1;
    uint8_t autoUpgradeSearch = 1;
    uint8_t movieDatabase = 1;
    uint8_t scanEncrypted = 1;
    uint8_t cookie = 1;
    uint8_t activeAntenna = 0;
    uint8_t synopsis = 0;
    uint8_t timezoneOverride = 0;
    int32_t timezoneOffset = 0;
    // Three letters and a terminating zero, as in the other language fields; languageOf reads the
    // array as a C string, so the last byte must stay 0.
    char audioLanguage[4] = {'e', 'n', 'g', 0};
    char subtitleLanguage[4] = {'e', 'n', 'g', 0};
    char menuLanguage[4] = {'e', 'n', 'g', 0};
    char textLanguage[4] = {'e', 'n', 'g', 0};
    uint8_t volume = 50;
    uint8_t muted = 0;
    uint8_t ac3 = 0;
    uint8_t spdifType = 0;
    uint8_t hdmiAudioType = 0;
    uint8_t adOn = 0;
    int8_t adVolume = 0;
    int32_t spdifDelay = 0;
    char adLanguage[4] = {'e', 'n', 'g', 0};
    int32_t currentService = 0;
    int32_t previousService = -1;
    // Tells whether the region fields below mean anything; it is 1 exactly when
    // setTargetRegionPreference last stored a region, and initialise builds m_region from these
    // fields only if it is not 0.
    uint8_t regionPresent = 0;
    uint8_t regionDepth = 0;
    uint8_t regionPrimary = 0;
    uint8_t regionSecondary = 0;
    uint16_t regionTertiary = 0;
    uint32_t regionCountry = 0;
    uint32_t hdmiResolution = 2;
    uint8_t timersSortType = 0;
    // A flag apart from the number itself, so that 0 can be stored as an identifier like any
    // other.
    uint8_t customerIdStored = 0;
    uint32_t customerId = 0;
    // Recording settings (bytes 180 to 231; byte 180 is 1 once they are stored).
    int32_t startEarly = 2;
    int32_t endLate = 2;
    int32_t watershedFrom = 0;
    int32_t watershedTo = 0;
    int32_t maxTimeshift = 30;
    int32_t recordType = 0;
    int32_t discardType = 0;
    uint8_t discardUnplayed = 0;
    uint8_t standbyRecording = 0;
    uint8_t synopsisFlags[3] = {0, 0, 0};
    int32_t hdRecording = 2;
    int32_t lastPlayedNumber = -1;
    uint32_t lastPlayedTime = 0;
    // The recordings library's orders (PlayListSortType), stored one above their value.
    uint8_t playListPrimarySort = 4;
    uint8_t playListSecondarySort = 0;
    // The age from which programmes are restricted (ParentalRatingCode: 0 none, 4 to 18).
    uint8_t parentalRating = 0;
    // Per network device 0 to 2: an IPConfiguration, then the IP address, subnet mask, default
    // gateway, broadcast address and the two DNS servers.
    struct Network {
        uint32_t configuration = IP_DYNAMIC;
        uint32_t addresses[6] = {};
    } network[STORED_IP_DEVICES];
};

// Lives in its own storage block behind its own magic number, so a missing or foreign preferences
// record does not affect it. configurationChanged writes it at once, whether or not writes of the
// main record are deferred.
struct UserPreferences::Configuration {
    uint8_t additionalFavourites = 0;
    uint8_t tmdbEnabled = 0;
};

namespace {

QuoltTracer s_tracer("app/userpreferences", false);

using littleendian::get16;
using littleendian::get32;
using littleendian::put16;
using littleendian::put32;

}  // namespace

// The one-byte fields of the record and their offsets: one table, so that encode and decode cannot
// disagree on an offset.
#define QUOLT_PREFERENCE_BYTES(X)                                                                              \
    X(8, menuLock) X(9, guidanceMode) X(10, favouriteMode) X(11, favouritesList) X(12, channelListType)         \
    X(13, epgFavourites) X(18, tvAspectRatio) X(19, videoConversion) X(20, scartMode) X(21, vcrScartMode)        \
    X(23, lowPower) X(24, autoStandby) X(25, autoUpgradeSearch) X(26, movieDatabase) X(27, scanEncrypted)        \
    X(28, cookie) X(29, activeAntenna) X(30, synopsis) X(31, timezoneOverride) X(52, volume) X(53, muted)        \
    X(54, ac3) X(55, spdifType) X(56, hdmiAudioType) X(57, adOn) X(72, regionPresent) X(73, regionDepth)         \
    X(74, regionPrimary) X(75, regionSecondary) X(22, timersSortType) X(59, customerIdStored)        \
    X(228, parentalRating)

namespace {

// The network devices' settings: 28 bytes each from offset 96.
enum : int { NETWORK_OFFSET = 96, NETWORK_SIZE = 28 };
// The recording settings from byte 180; byte 180 is 1 when they are stored (a record written
// before they existed has 0 there and reads as their defaults).
enum : int { DVR_OFFSET = 180 };

// Fills the bytes from 180 on. It expects encode to have cleared the block and written everything
// else.
void encodeDvr(const UserPreferences::Record& r, uint8_t* b) {
    uint8_t* d = b + DVR_OFFSET;
    d[0] = 1;
    d[1] = r.discardUnplayed;
    d[2] = r.standbyRecording;
    d[3] = r.synopsisFlags[0];
    d[4] = r.synopsisFlags[1];
    d[5] = r.synopsisFlags[2];
    // Kept one higher so that 0 can mean that nothing was stored: the default order 4 becomes byte
    // 5, and order 0 becomes byte 1.
    d[6] = uint8_t(r.playListPrimarySort + 1);
    d[7] = uint8_t(r.playListSecondarySort + 1);
    // The position in this list is the storage format: the word at index i sits at byte 188 + 4 *
    // i. decodeDvr lists the same fields in the same order, so a new entry may not be put between
    // existing ones.
    const int32_t words[] = {r.startEarly, r.endLate, r.watershedFrom, r.watershedTo, r.maxTimeshift, r.recordType, r.discardType, r.hdRecording,
                             r.lastPlayedNumber, static_cast<int32_t>(r.lastPlayedTime)};
    // Ten words fill bytes 188 to 227. Byte 228 holds parentalRating from the byte table, so an
    // eleventh word here would overwrite it.
    for (unsigned i = 0; i < sizeof words / sizeof words[0]; ++i) put32(d + 8 + 4 * i, uint32_t(words[i]));
}

// Reads what encodeDvr wrote and replaces values out of range, so that the getters need no checks
// of their own.
void decodeDvr(const uint8_t* b, UserPreferences::Record& r) {
    const uint8_t* d = b + DVR_OFFSET;
    // Returning here leaves r as it was, so the caller must pass a record that already holds the
    // defaults; initialise ensures this by calling applyDefaults before decode.
    if (d[0] != 1) return;
    r.discardUnplayed = d[1] != 0 ? 1 : 0;
    r.standbyRecording = d[2];
    r.synopsisFlags[0] = d[3];
    r.synopsisFlags[1] = d[4];
    r.synopsisFlags[2] = d[5];
    // 0 (a record from before the orders were kept) or a value out of range: the defaults.
    r.playListPrimarySort = d[6] >= 1 && d[6] <= 9 ? uint8_t(d[6] - 1) : 4;
    r.playListSecondarySort = d[7] >= 1 && d[7] <= 9 ? uint8_t(d[7] - 1) : 0;
    // Nine signed words by address, in the order of encodeDvr. The tenth, lastPlayedTime, is
    // unsigned and is read separately at index 9, which is byte 224 of the block.
    int32_t* words[] = {&r.startEarly, &r.endLate, &r.watershedFrom, &r.watershedTo, &r.maxTimeshift, &r.recordType, &r.discardType, &r.hdRecording,
                        &r.lastPlayedNumber};
    for (unsigned i = 0; i < sizeof words / sizeof words[0]; ++i) *words[i] = int32_t(get32(d + 8 + 4 * i));
    r.lastPlayedTime = get32(d + 8 + 4 * 9);
    // Values out of their ranges read as the defaults.
    if (r.startEarly < 0 || r.startEarly > 10) r.startEarly = 2;
    // A bad stored value goes back to the default and is not clamped: a stored 15 reads as 2 here,
    // whereas setEndLate(15) gives 10.
    if (r.endLate < 0 || r.endLate > 10) r.endLate = 2;
    if (r.watershedFrom < 0 || r.watershedFrom >= 1440) r.watershedFrom = 0;
    if (r.watershedTo < 0 || r.watershedTo >= 1440) r.watershedTo = 0;
    if (r.maxTimeshift < 0 || r.maxTimeshift > 240) r.maxTimeshift = 30;
    if (r.discardType < 0 || r.discardType > 3) r.discardType = 0;
}

// Turns the whole record into the block. The result depends on the record alone, which lets
// writeToNVRAM and hasUnwrittenChanges compare and store plain bytes.
void encode(const UserPreferences::Record& r, uint8_t* b) {
    // Clears the gaps between fields too. Without this they would hold stack contents, and the
    // memcmp in hasUnwrittenChanges could report differences that no setting has.
    std::memset(b, 0, UserPreferences::BLOCK_SIZE);
    put32(b, UserPreferences::MAGIC);
    put32(b + 4, r.country);
// Expanded once per table entry, giving b[8] = r.menuLock; and so on. Fields wider than a byte,
// the texts and the signed adVolume are not in the table and need their own line both here and in
// decode.
#define QUOLT_ENCODE_BYTE(offset, name) b[offset] = r.name;
    QUOLT_PREFERENCE_BYTES(QUOLT_ENCODE_BYTE)
#undef QUOLT_ENCODE_BYTE
    std::memcpy(b + 14, r.pin, 4);
    put32(b + 32, uint32_t(r.timezoneOffset));
    std::memcpy(b + 36, r.audioLanguage, 4);
    std::memcpy(b + 40, r.subtitleLanguage, 4);
    std::memcpy(b + 44, r.menuLanguage, 4);
    std::memcpy(b + 48, r.textLanguage, 4);
    // Stored as two's complement: -10 becomes byte 246, and the int8_t cast in decode turns it
    // back into -10.
    b[58] = uint8_t(r.adVolume);
    put32(b + 60, uint32_t(r.spdifDelay));
    std::memcpy(b + 64, r.adLanguage, 4);
    put32(b + 68, uint32_t(r.currentService));
    put16(b + 76, r.regionTertiary);
    put32(b + 80, r.regionCountry);
    put32(b + 84, r.hdmiResolution);
    put32(b + 88, uint32_t(r.previousService));
    put32(b + 92, r.customerId);
    for (int d = 0; d < UserPreferences::STORED_IP_DEVICES; ++d) {
        // Devices 0, 1 and 2 start at bytes 96, 124 and 152. The third one ends at 179, right
        // before the recording settings, so there is no room for a fourth.
        uint8_t* n = b + NETWORK_OFFSET + d * NETWORK_SIZE;
        put32(n, r.network[d].configuration);
        for (int a = 0; a < 6; ++a) put32(n + 4 + 4 * a, r.network[d].addresses[a]);
    }
    encodeDvr(r, b);
}

// Fills the record from a block whose magic number the caller has already checked. Most fields are
// taken as stored; those with a known range are put right after reading. The PIN is copied
// unchecked, and initialise tests it afterwards.
void decode(const uint8_t* b, UserPreferences::Record& r) {
    r.country = get32(b + 4);
#define QUOLT_DECODE_BYTE(offset, name) r.name = b[offset];
    QUOLT_PREFERENCE_BYTES(QUOLT_DECODE_BYTE)
#undef QUOLT_DECODE_BYTE
    std::memcpy(r.pin, b + 14, 4);
    r.timezoneOffset = int32_t(get32(b + 32));
    std::memcpy(r.audioLanguage, b + 36, 4);
    std::memcpy(r.subtitleLanguage, b + 40, 4);
    std::memcpy(r.menuLanguage, b + 44, 4);
    std::memcpy(r.textLanguage, b + 48, 4);
    r.adVolume = int8_t(b[58]);
    r.spdifDelay = int32_t(get32(b + 60));
    std::memcpy(r.adLanguage, b + 64, 4);
    r.currentService = int32_t(get32(b + 68));
    r.regionTertiary = uint16_t(get16(b + 76));
    r.regionCountry = get32(b + 80);
    r.hdmiResolution = get32(b + 84);
    r.previousService = int32_t(get32(b + 88));
    // An order of no known kind reads as the default.
    if (r.timersSortType > UserPreferences::TIMERS_SORT_START_TIME_REVERSED) r.timersSortType = UserPreferences::TIMERS_SORT_NAME;
    r.customerId = get32(b + 92);
    for (int d = 0; d < UserPreferences::STORED_IP_DEVICES; ++d) {
        // Same layout as in encode: the configuration word first, then the six addresses from byte
        // 4 of the device's part.
        const uint8_t* n = b + NETWORK_OFFSET + d * NETWORK_SIZE;
        // A configuration of no known kind starts nothing.
        r.network[d].configuration = get32(n) <= IP_NOT_CONFIGURED ? get32(n) : uint32_t(IP_NOT_CONFIGURED);
        for (int a = 0; a < 6; ++a) r.network[d].addresses[a] = get32(n + 4 + 4 * a);
    }
    // Has to come after the byte table only in the sense that parentalRating, at byte 228, is read
    // there and not by decodeDvr; it is checked just below.
    decodeDvr(b, r);
    // A rating the menu does not offer reads as no restriction.
    if (!UserPreferences::isOfferedParentalRating(r.parentalRating)) r.parentalRating = PARENTAL_RATING_NONE;
    // Texts always end inside their four bytes, whatever the block held.
    r.audioLanguage[3] = r.subtitleLanguage[3] = r.menuLanguage[3] = r.textLanguage[3] = r.adLanguage[3] = 0;
}

// The six addresses of a device's settings in the order the record keeps them.
template <class Params>
auto addressesOf(Params& p) -> std::array<decltype(&p.ipAddress), 6> {
    // The result points into p and is valid only as long as p is. For a const Params the element
    // type becomes a pointer to const, so getIPParams can write through it and setIPParams can
    // only read. The order here fixes which stored address is which and must not change.
    return {{&p.ipAddress, &p.subnetMask, &p.defaultGateway, &p.broadcastAddress, &p.dnsServer1, &p.dnsServer2}};
}

// Accepts exactly four ASCII digits; null, "123", "12345" and "12a4" are all refused. The null
// test has to come before strlen.
bool isPin(const char* pin) {
    if (pin == nullptr || std::strlen(pin) != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (pin[i] < '0' || pin[i] > '9') return false;
    }
    return true;
}

LanguageCode languageOf(const char (&text)[4]) { return LanguageCode(text); }

void storeLanguage(char (&text)[4], const LanguageCode& language) {
    std::memset(text, 0, 4);
    // At most three characters are copied over the cleared array, so text[3] stays 0 even when the
    // code is longer.
    std::strncpy(text, language.charArray(), 3);
}

}  // namespace

UserPreferences::UserPreferences(IVRAControlInterface& control, const char* defaultPin)
    : m_control(control), m_record(new Record), m_configuration(new Configuration), m_written(new uint8_t[BLOCK_SIZE]) {
    // A default PIN that is null or not four digits is replaced by "0000", so m_defaultPin can be
    // copied into the record without another check.
    std::memcpy(m_defaultPin, isPin(defaultPin) ? defaultPin : "0000", 4);
    applyDefaults();
    // Makes the defaults the reference for hasUnwrittenChanges, which therefore reports false on a
    // new object although nothing has been stored.
    encode(*m_record, m_written.get());
}

UserPreferences::~UserPreferences() = default;

// Resets memory only: nothing is written, no listener is called and m_control is not told. The PIN
// goes back to the one given to the constructor, not to the initialiser in Record.
void UserPreferences::applyDefaults() {
    *m_record = Record();
    std::memcpy(m_record->pin, m_defaultPin, 4);
    // The cleared record has regionPresent 0, so the region object has to go as well to keep the
    // two in agreement.
    m_region.reset();
}

// Loads both blocks. The result tells only whether a valid preferences record was found; a missing
// configuration block just leaves its two flags off. Settings that were read are not sent to
// m_control here.
bool UserPreferences::initialise() {
    // Starts from defaults on each call, because decode can leave the recording settings untouched
    // and an earlier region must not survive.
    applyDefaults();
    uint8_t block[BLOCK_SIZE];
    // The order of the two tests matters: block is uninitialised until the read succeeds, so the
    // magic number may only be looked at afterwards.
    m_readFromStore = m_control.readFromPersistentStorage(BLOCK, 0, 0, BLOCK_SIZE, block) && get32(block) == MAGIC;
    if (m_readFromStore) {
        decode(block, *m_record);
        // The std::string adds the terminator that isPin needs. A PIN with a zero byte inside
        // gives a shorter strlen and is refused too.
        if (!isPin(std::string(m_record->pin, 4).c_str())) std::memcpy(m_record->pin, m_defaultPin, 4);
        if (m_record->regionPresent != 0) {
            m_region.reset(new TargetRegion(m_record->regionDepth, m_record->regionCountry, m_record->regionPrimary,
                                            m_record->regionSecondary, m_record->regionTertiary));
        }
    } else {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no preferences record of ours in block %d: defaults (the block is kept)\n", int(BLOCK)));
    }
    // Encodes the record as it stands after decode's corrections, so a corrected value does not
    // count as an unwritten change; it reaches storage with the next write.
    encode(*m_record, m_written.get());
    uint8_t configuration[CONFIGURATION_BLOCK_SIZE];
    *m_configuration = Configuration();
    if (m_control.readFromPersistentStorage(CONFIGURATION_BLOCK, 0, 0, CONFIGURATION_BLOCK_SIZE, configuration) &&
        get32(configuration) == CONFIGURATION_MAGIC) {
        // Any stored value other than 0 becomes 1, the same form the setters use.
        m_configuration->additionalFavourites = configuration[4] != 0;
        m_configuration->tmdbEnabled = configuration[5] != 0;
    }
    return m_readFromStore;
}

// Writes the complete block even if one field changed. It can be called directly, which is how
// settings get stored while m_deferWrites is set.
bool UserPreferences::writeToNVRAM() {
    uint8_t block[BLOCK_SIZE];
    encode(*m_record, block);
    bool written = m_control.writeToPersistentStorage(BLOCK, 0, 0, BLOCK_SIZE, block);
    // Updated only after success, so that after a failed write hasUnwrittenChanges still returns
    // true and the caller can try again.
    if (written) std::memcpy(m_written.get(), block, BLOCK_SIZE);
    if (!written) trace_output(&s_tracer, 3, 1, 0, trace_string("writing the preferences to block %d failed\n", int(BLOCK)));
    return written;
}

// Called by setters after the record has its new value. The listener runs last, so it sees that
// value through the getters; it is called as well when the write was deferred or failed.
void UserPreferences::changed() {
    if (!m_deferWrites) writeToNVRAM();
    if (m_changeListener) m_changeListener();
}

// Compares encoded bytes rather than tracking a flag, so a setting changed and then changed back
// counts as unchanged. It also notices setters that do not call changed(), such as
// setTimersListSortType.
bool UserPreferences::hasUnwrittenChanges() const {
    uint8_t block[BLOCK_SIZE];
    encode(*m_record, block);
    return std::memcmp(block, m_written.get(), BLOCK_SIZE) != 0;
}

// Unlike changed(), this ignores m_deferWrites and does not call the change listener.
void UserPreferences::configurationChanged() {
    uint8_t block[CONFIGURATION_BLOCK_SIZE] = {};
    put32(block, CONFIGURATION_MAGIC);
    block[4] = m_configuration->additionalFavourites;
    block[5] = m_configuration->tmdbEnabled;
    if (!m_control.writeToPersistentStorage(CONFIGURATION_BLOCK, 0, 0, CONFIGURATION_BLOCK_SIZE, block))
        trace_output(&s_tracer, 3, 1, 0, trace_string("writing the configuration to block %d failed\n", int(CONFIGURATION_BLOCK)));
}

// Sets a field and writes the record when the value is new.
#define QUOLT_SET_FIELD(field, value)                   \
    do {                                                \
        auto newValue = decltype(m_record->field)(value); \
        if (m_record->field == newValue) return;        \
        m_record->field = newValue;                     \
        changed();                                      \
    } while (0)

CountryCode UserPreferences::getCountry() const { return m_record->country; }
// QUOLT_SET_FIELD returns from the enclosing method when the value is the same, so anything that
// must happen on each call has to stand before it. The comparison is made after conversion to the
// field's type.
void UserPreferences::setCountry(CountryCode country) { QUOLT_SET_FIELD(country, country); }
int UserPreferences::getMenuLock() const { return m_record->menuLock; }
void UserPreferences::setMenuLock(int lock) {
    if (lock < MENU_LOCK_DISABLED || lock > MENU_LOCK_INSTALLATION) return;
    QUOLT_SET_FIELD(menuLock, lock);
}

std::string UserPreferences::getUserPin() const { return std::string(m_record->pin, 4); }

// Returns whether the PIN is valid, not whether it changed: setting the present PIN again gives
// true without a write.
bool UserPreferences::setUserPin(const char* pin) {
    if (!isPin(pin)) return false;
    if (std::memcmp(m_record->pin, pin, 4) != 0) {
        std::memcpy(m_record->pin, pin, 4);
        changed();
    }
    return true;
}

bool UserPreferences::isUserPin(const char* pin) const { return isPin(pin) && std::memcmp(m_record->pin, pin, 4) == 0; }

GuidanceControl UserPreferences::getGuidanceMode() const { return m_record->guidanceMode; }
void UserPreferences::setGuidanceMode(GuidanceControl mode) {
    // Done before the field is compared, so m_control gets the state on each call, even when the
    // mode is already stored. Only mode 1 turns the protection on.
    m_control.enableMhegPinProtection(mode == 1);
    QUOLT_SET_FIELD(guidanceMode, mode);
}

// The one rule for ratings, used by both the setter and decode: no restriction, or an age between
// the two limits inclusive. Values between none and the minimum age are refused.
bool UserPreferences::isOfferedParentalRating(ParentalRatingCode rating) {
    return rating == PARENTAL_RATING_NONE || (rating >= MINIMUM_PARENTAL_AGE && rating <= MAXIMUM_PARENTAL_AGE);
}

ParentalRatingCode UserPreferences::getParentalRating() const { return m_record->parentalRating; }
void UserPreferences::setParentalRating(ParentalRatingCode rating) {
    if (!isOfferedParentalRating(rating)) return;
    m_control.setParentalRating(rating);
    QUOLT_SET_FIELD(parentalRating, rating);
}

bool UserPreferences::favouriteMode() const { return m_record->favouriteMode != 0; }
void UserPreferences::setFavouriteMode(bool on) { QUOLT_SET_FIELD(favouriteMode, on ? 1 : 0); }
int UserPreferences::favouritesList() const { return m_record->favouritesList; }
// Lists 0 to 4 are accepted; anything else is ignored silently and the old choice stays, as in the
// other setters with a range.
void UserPreferences::setFavouritesList(int list) {
    if (list < 0 || list > 4) return;
    QUOLT_SET_FIELD(favouritesList, list);
}
int UserPreferences::channelListType() const { return m_record->channelListType; }
void UserPreferences::setChannelListType(int type) {
    if (type < 0 || type > 3) return;
    QUOLT_SET_FIELD(channelListType, type);
}
bool UserPreferences::epgFavourites() const { return m_record->epgFavourites != 0; }
void UserPreferences::setEpgFavourites(bool on) { QUOLT_SET_FIELD(epgFavourites, on ? 1 : 0); }
int UserPreferences::getCurrentService() const { return m_record->currentService; }
void UserPreferences::setCurrentService(int index) { QUOLT_SET_FIELD(currentService, index); }
int UserPreferences::getPreviousService() const { return m_record->previousService; }
void UserPreferences::setPreviousService(int index) { QUOLT_SET_FIELD(previousService, index); }

bool UserPreferences::additionalFavourites() const { return m_configuration->additionalFavourites != 0; }
void UserPreferences::setAdditionalFavourites(bool on) {
    if ((m_configuration->additionalFavourites != 0) == on) return;
    m_configuration->additionalFavourites = on ? 1 : 0;
    configurationChanged();
}
bool UserPreferences::tmdbEnabled() const { return m_configuration->tmdbEnabled != 0; }
void UserPreferences::setTmdbEnabled(bool on) {
    if ((m_configuration->tmdbEnabled != 0) == on) return;
    m_configuration->tmdbEnabled = on ? 1 : 0;
    configurationChanged();
}

unsigned UserPreferences::getTVAspectRatio() const { return m_record->tvAspectRatio; }

// A new ratio also replaces the user's video conversion: ratio 1 selects conversion 0, ratio 0
// selects conversion 3 together with display scaling mode 4. Setting the same ratio again leaves
// the conversion alone.
void UserPreferences::setTVAspectRatio(unsigned ratio) {
    if (ratio > 1) return;
    m_control.setTVAspectRatio(ratio);
    if (ratio != m_record->tvAspectRatio) {
        VideoConversion conversion = ratio == 1 ? 0 : 3;
        m_control.setVideoConversionScheme(conversion);
        if (ratio == 0) m_control.setDisplayScalingMode(4);
        // Set directly and without changed(): the ratio is known to differ here, so the macro
        // below does a single write that covers both fields.
        m_record->videoConversion = uint8_t(conversion);
    }
    QUOLT_SET_FIELD(tvAspectRatio, ratio);
}

unsigned UserPreferences::getVideoConversion() const { return m_record->videoConversion; }

void UserPreferences::setVideoConversion(unsigned conversion) {
    if (conversion > 3) return;
    m_control.setVideoConversionScheme(VideoConversion(conversion));
    QUOLT_SET_FIELD(videoConversion, conversion);
}
unsigned UserPreferences::getScartVideoOutputMode() const { return m_record->scartMode; }
unsigned UserPreferences::getVcrScartVideoOutputMode() const { return m_record->vcrScartMode; }

void UserPreferences::setScartVideoOutputMode(int scart, unsigned mode) {
    if (scart != 0 && scart != 1) return;
    m_control.setScartVideoOutputMode(scart, mode);
    // Index 0 uses scartMode and index 1 vcrScartMode; the reference lets both share the
    // comparison and the write below.
    uint8_t& field = scart == 0 ? m_record->scartMode : m_record->vcrScartMode;
    if (field == uint8_t(mode)) return;
    field = uint8_t(mode);
    changed();
}

unsigned UserPreferences::getHDMIOutputResolution() const { return m_record->hdmiResolution; }
void UserPreferences::setHDMIOutputResolution(unsigned resolution) { QUOLT_SET_FIELD(hdmiResolution, resolution); }

bool UserPreferences::lowPower() const { return m_record->lowPower != 0; }
void UserPreferences::setLowPower(bool on) { QUOLT_SET_FIELD(lowPower, on ? 1 : 0); }
int UserPreferences::autoStandby() const { return m_record->autoStandby; }
void UserPreferences::setAutoStandby(int value) {
    if (value < 0 || value > 5) return;
    QUOLT_SET_FIELD(autoStandby, value);
}
bool UserPreferences::autoUpgradeSearch() const { return m_record->autoUpgradeSearch != 0; }
void UserPreferences::setAutoUpgradeSearch(bool on) { QUOLT_SET_FIELD(autoUpgradeSearch, on ? 1 : 0); }

bool UserPreferences::movieDatabaseChoice() const { return m_record->movieDatabase != 0; }
void UserPreferences::setMovieDatabaseChoice(bool on) { QUOLT_SET_FIELD(movieDatabase, on ? 1 : 0); }
bool UserPreferences::scanEncrypted() const { return m_record->scanEncrypted != 0; }
void UserPreferences::setScanEncrypted(bool on) { QUOLT_SET_FIELD(scanEncrypted, on ? 1 : 0); }
bool UserPreferences::cookiePreference() const { return m_record->cookie != 0; }
void UserPreferences::setCookiePreference(bool on) { QUOLT_SET_FIELD(cookie, on ? 1 : 0); }
bool UserPreferences::activeAntenna() const { return m_record->activeAntenna != 0; }
void UserPreferences::setActiveAntenna(bool on) { QUOLT_SET_FIELD(activeAntenna, on ? 1 : 0); }
bool UserPreferences::synopsisLayout() const { return m_record->synopsis != 0; }
void UserPreferences::setSynopsisLayout(bool on) { QUOLT_SET_FIELD(synopsis, on ? 1 : 0); }
int UserPreferences::timezoneOffset() const { return m_record->timezoneOffset; }
bool UserPreferences::timezoneOverride() const { return m_record->timezoneOverride != 0; }

// Both values go to m_control on each call. The record takes them as a pair, so that changing both
// costs one write and one listener call.
void UserPreferences::setTimezoneOffset(bool overrideOn, int seconds) {
    m_control.overrideTimezoneOffset(overrideOn);
    m_control.setOverrideTimezoneOffsetValue(seconds);
    if (m_record->timezoneOverride == (overrideOn ? 1 : 0) && m_record->timezoneOffset == seconds) return;
    m_record->timezoneOverride = overrideOn ? 1 : 0;
    m_record->timezoneOffset = seconds;
    changed();
}

// Null when no region is set. The object belongs to this class and is replaced by the next
// differing setTargetRegionPreference and by initialise, so callers should not keep the pointer.
const TargetRegion* UserPreferences::getTargetRegionPreference() const { return m_region.get(); }

void UserPreferences::setTargetRegionPreference(const TargetRegion* region) {
    // Nothing to do when both are null, or when both exist and are equal. The depth is compared in
    // addition to operator==, so a change of depth alone is also stored.
    if (region == nullptr ? m_region == nullptr : (m_region != nullptr && *m_region == *region && m_region->regionDepth() == region->regionDepth()))
        return;
    Record& r = *m_record;
    if (region == nullptr) {
        m_region.reset();
        r.regionPresent = r.regionDepth = r.regionPrimary = r.regionSecondary = 0;
        r.regionTertiary = 0;
        r.regionCountry = 0;
    } else {
        // Keeps a copy, so the caller's object need not outlive the call. The record gets the same
        // values in its flat fields, from which initialise can rebuild the region.
        m_region.reset(new TargetRegion(*region));
        r.regionPresent = 1;
        r.regionDepth = uint8_t(region->regionDepth());
        r.regionPrimary = region->primaryRegionCode();
        r.regionSecondary = region->secondaryRegionCode();
        r.regionTertiary = region->tertiaryRegionCode();
        r.regionCountry = region->countryCode();
    }
    changed();
}

// Sets a language field and writes the record when the language is new.
#define QUOLT_SET_LANGUAGE(field, language)                     \
    do {                                                        \
        if (languageOf(m_record->field) == (language)) return;  \
        storeLanguage(m_record->field, language);               \
        changed();                                              \
    } while (0)

LanguageCode UserPreferences::getAudioLanguage() const { return languageOf(m_record->audioLanguage); }
void UserPreferences::setAudioLanguage(const LanguageCode& language) { QUOLT_SET_LANGUAGE(audioLanguage, language); }
LanguageCode UserPreferences::getSubtitleLanguage() const { return languageOf(m_record->subtitleLanguage); }
void UserPreferences::setSubtitleLanguage(const LanguageCode& language) { QUOLT_SET_LANGUAGE(subtitleLanguage, language); }
LanguageCode UserPreferences::getMenuLanguage() const { return languageOf(m_record->menuLanguage); }
void UserPreferences::setMenuLanguage(const LanguageCode& language) { QUOLT_SET_LANGUAGE(menuLanguage, language); }
LanguageCode UserPreferences::getTextLanguage() const { return languageOf(m_record->textLanguage); }
void UserPreferences::setTextLanguage(const LanguageCode& language) { QUOLT_SET_LANGUAGE(textLanguage, language); }

unsigned UserPreferences::getVolume() const { return m_record->volume; }
bool UserPreferences::isMuted() const { return m_record->muted != 0; }

// Unmutes first, even if the volume is already at its maximum. The unmuting is stored by
// toggleMute, so one call can lead to two writes, and it stays in effect if applyVolume then
// fails.
bool UserPreferences::increaseVolume() {
    if (isMuted()) toggleMute();
    unsigned volume = m_record->volume + VOLUME_STEP;
    if (volume > MAXIMUM_VOLUME) volume = MAXIMUM_VOLUME;
    return applyVolume(volume);
}

// Lowering the volume leaves mute as it is: only raising it unmutes.
bool UserPreferences::decreaseVolume() {
    // Below one step the result is 0, since subtracting would go under the lowest volume.
    return applyVolume(m_record->volume >= unsigned(VOLUME_STEP) ? m_record->volume - VOLUME_STEP : 0);
}

bool UserPreferences::setVolume(unsigned volume) { return applyVolume(volume > unsigned(MAXIMUM_VOLUME) ? unsigned(MAXIMUM_VOLUME) : volume); }

// Common end of the three volume methods, which limit the value beforehand. If m_control refuses
// the volume, the record keeps the old one and nothing is written.
bool UserPreferences::applyVolume(unsigned volume) {
    if (!m_control.setVolume(volume)) return false;
    if (volume != m_record->volume) {
        m_record->volume = uint8_t(volume);
        changed();
    }
    return true;
}

// The record decides the direction: its flag is flipped first, and m_control is then set to match
// the new state.
void UserPreferences::toggleMute() {
    m_record->muted = m_record->muted != 0 ? 0 : 1;
    if (m_record->muted != 0) m_control.muteOn();
    else m_control.muteOff();
    changed();
}

bool UserPreferences::ac3Mode() const { return m_record->ac3 != 0; }

void UserPreferences::setAC3mode(bool on) {
    if ((m_record->ac3 != 0) != on) {
        m_record->ac3 = on ? 1 : 0;
        changed();
    }
    // Sent on each call, even if the mode was already the stored one.
    m_control.setAudioPreference(Audio::Preferences(getAudioLanguage()));
}

unsigned UserPreferences::getSPDIFAudioType() const { return m_record->spdifType; }
void UserPreferences::setSPDIFAudioType(unsigned type) {
    m_control.setSPDIFAudioOutput(type);
    QUOLT_SET_FIELD(spdifType, type);
}
unsigned UserPreferences::getHDMIAudioType() const { return m_record->hdmiAudioType; }
void UserPreferences::setHDMIAudioType(unsigned type) {
    m_control.setHDMIAudioOutput(type);
    QUOLT_SET_FIELD(hdmiAudioType, type);
}
int UserPreferences::getSPDIFAudioDelay() const { return m_record->spdifDelay; }
void UserPreferences::setSPDIFAudioDelay(int delay) {
    m_control.setSPDIFAudioDelay(delay);
    QUOLT_SET_FIELD(spdifDelay, delay);
}

bool UserPreferences::audioDescriptionOn() const { return m_record->adOn != 0; }
// Starts or stops the description on each call; only a change of the flag is written.
void UserPreferences::setAudioDescriptionOn(bool on) {
    if (on) m_control.startAudioDescription();
    else m_control.stopAudioDescription();
    QUOLT_SET_FIELD(adOn, on ? 1 : 0);
}

int UserPreferences::getADVolume() const { return m_record->adVolume; }

// This volume is relative and signed, running from -MAXIMUM_VOLUME to MAXIMUM_VOLUME. At the limit
// m_control is still called, but nothing is written.
void UserPreferences::increaseADVolume() {
    int volume = m_record->adVolume + AD_VOLUME_STEP;
    if (volume > MAXIMUM_VOLUME) volume = MAXIMUM_VOLUME;
    m_control.setADRelativeVolume(volume);
    QUOLT_SET_FIELD(adVolume, volume);
}

void UserPreferences::decreaseADVolume() {
    int volume = m_record->adVolume - AD_VOLUME_STEP;
    if (volume < -MAXIMUM_VOLUME) volume = -MAXIMUM_VOLUME;
    m_control.setADRelativeVolume(volume);
    QUOLT_SET_FIELD(adVolume, volume);
}

LanguageCode UserPreferences::getAudioDescriptionLanguagePreference() const { return languageOf(m_record->adLanguage); }
void UserPreferences::setAudioDescriptionLanguagePreference(const LanguageCode& language) {
    // Stands before the macro because QUOLT_SET_LANGUAGE, too, returns from the method when the
    // language is unchanged.
    m_control.setPreferredADLanguage(language);
    QUOLT_SET_LANGUAGE(adLanguage, language);
}

int UserPreferences::timersListSortType() const { return m_record->timersSortType; }

void UserPreferences::setTimersListSortType(int type) {
    if (type < TIMERS_SORT_NAME || type > TIMERS_SORT_START_TIME_REVERSED) return;
    m_record->timersSortType = uint8_t(type);
}

// When no identifier is stored, the result is false and out keeps whatever the caller had in it.
bool UserPreferences::getCustomerId(unsigned int& out) const {
    if (m_record->customerIdStored == 0) return false;
    out = m_record->customerId;
    return true;
}

void UserPreferences::setCustomerId(unsigned int id) {
    // Both tests are needed: the cleared record also holds 0, so comparing the number alone would
    // keep an identifier of 0 from ever being stored.
    if (m_record->customerIdStored != 0 && m_record->customerId == id) return;
    m_record->customerIdStored = 1;
    m_record->customerId = id;
    changed();
}

void UserPreferences::clearCustomerId() {
    if (m_record->customerIdStored == 0) return;
    m_record->customerIdStored = 0;
    m_record->customerId = 0;
    changed();
}

IPParams UserPreferences::getIPParams(IPDevice device) const {
    IPParams params;
    params.device = device;
    params.dynamicParametersMode = 2;
    // Devices without a place in the record are reported as not configured; this also keeps the
    // array index below in range.
    if (device >= IPDevice(STORED_IP_DEVICES)) {
        params.configuration = IP_NOT_CONFIGURED;
        return params;
    }
    const Record::Network& stored = m_record->network[device];
    params.configuration = stored.configuration;
    std::array<uint32_t*, 6> addresses = addressesOf(params);
    for (int a = 0; a < 6; ++a) *addresses[a] = stored.addresses[a];
    return params;
}

// Returns false only for a device or configuration out of range; unchanged settings give true
// without a write. The settings are only recorded, and applying them to the network is left to the
// caller.
bool UserPreferences::setIPParams(const IPParams& params) {
    if (params.device >= IPDevice(STORED_IP_DEVICES) || params.configuration > IP_NOT_CONFIGURED) return false;
    Record::Network wanted;
    wanted.configuration = params.configuration;
    std::array<const uint32_t*, 6> addresses = addressesOf(params);
    for (int a = 0; a < 6; ++a) wanted.addresses[a] = *addresses[a];
    Record::Network& stored = m_record->network[params.device];
    // Comparing bytes works because Network consists of seven 32-bit words with no padding between
    // them.
    if (std::memcmp(&stored, &wanted, sizeof wanted) != 0) {
        stored = wanted;
        changed();
    }
    return true;
}

// ---- Recording ----

namespace {

// Stores the value and tells whether it differed, so that the caller decides about changed(). The
// comparison uses the converted value, so for a uint8_t field only the low eight bits count.
template <class T, class V>
bool assign(T& field, V value) {
    if (field == static_cast<T>(value)) return false;
    field = static_cast<T>(value);
    return true;
}

// Limits to 0 to 10 minutes, the range decodeDvr accepts: -3 gives 0 and 15 gives 10.
int clampMinutes(int minutes) { return minutes < 0 ? 0 : minutes > 10 ? 10 : minutes; }

}  // namespace

int UserPreferences::getStartEarly() const { return m_record->startEarly; }
void UserPreferences::setStartEarly(int minutes) {
    if (assign(m_record->startEarly, clampMinutes(minutes))) changed();
}
int UserPreferences::getEndLate() const { return m_record->endLate; }
void UserPreferences::setEndLate(int minutes) {
    if (assign(m_record->endLate, clampMinutes(minutes))) changed();
}
int UserPreferences::getWatershedFrom() const { return m_record->watershedFrom; }
int UserPreferences::getWatershedTo() const { return m_record->watershedTo; }
void UserPreferences::setWatershed(int fromMinutes, int toMinutes) {
    // Minutes of a day, 0 to 1439; 21:00 is 1260. If either end is out of range, neither is
    // stored. From may be later than to, as no order is required.
    if (fromMinutes < 0 || fromMinutes >= 1440 || toMinutes < 0 || toMinutes >= 1440) return;
    // Two separate statements on purpose: written as one condition with ||, a change of the first
    // value would skip storing the second.
    const bool a = assign(m_record->watershedFrom, fromMinutes);
    const bool b = assign(m_record->watershedTo, toMinutes);
    if (a || b) changed();
}
int UserPreferences::getMaxTimeshift() const { return m_record->maxTimeshift; }
void UserPreferences::setMaxTimeshift(int minutes) {
    // The range is tested before assign runs, so a refused value never reaches the record.
    if (minutes >= 0 && minutes <= 240 && assign(m_record->maxTimeshift, minutes)) changed();
}
int UserPreferences::getRecordType() const { return m_record->recordType; }
void UserPreferences::setRecordType(int type) {
    if (assign(m_record->recordType, type)) changed();
}
int UserPreferences::getDiscardType() const { return m_record->discardType; }
void UserPreferences::setDiscardType(int type) {
    if (type >= 0 && type <= 3 && assign(m_record->discardType, type)) changed();
}
bool UserPreferences::getDiscardUnplayed() const { return m_record->discardUnplayed != 0; }
void UserPreferences::setDiscardUnplayed(bool on) {
    if (assign(m_record->discardUnplayed, on ? 1 : 0)) changed();
}
int UserPreferences::getHdRecording() const { return m_record->hdRecording; }
void UserPreferences::setHdRecording(int choice) {
    if (assign(m_record->hdRecording, choice)) changed();
}
int UserPreferences::getStandbyRecording() const { return m_record->standbyRecording; }
void UserPreferences::setStandbyRecording(int value) {
    if (assign(m_record->standbyRecording, value)) changed();
}
void UserPreferences::getLastPlayedRecording(int& number, unsigned& time) const {
    number = m_record->lastPlayedNumber;
    time = m_record->lastPlayedTime;
}
// Updates memory without a write or a listener call; the pair is stored with the next write of the
// record.
void UserPreferences::setLastPlayedRecording(int number, unsigned time) {
    m_record->lastPlayedNumber = number;
    m_record->lastPlayedTime = time;
}
void UserPreferences::getPlayListSortType(int& primary, int& secondary) const {
    primary = m_record->playListPrimarySort;
    secondary = m_record->playListSecondarySort;
}
void UserPreferences::setPlayListSortType(int primary, int secondary) {
    // Orders 0 to 8 match the stored bytes 1 to 9 that decodeDvr accepts. One bad order refuses
    // both, and a valid pair waits for the next write of the record.
    if (primary < 0 || primary > 8 || secondary < 0 || secondary > 8) return;
    m_record->playListPrimarySort = uint8_t(primary);
    m_record->playListSecondarySort = uint8_t(secondary);
}
// A list outside 0 to 2 reads as 0, so callers need no check of their own.
int UserPreferences::getSynopsisFlag(int list) const { return list >= 0 && list < 3 ? m_record->synopsisFlags[list] : 0; }
void UserPreferences::setSynopsisFlag(int list, int value) {
    if (list < 0 || list >= 3 || !assign(m_record->synopsisFlags[list], value)) return;
    // The timers list's flag is kept in memory only.
    if (list != 1) changed();
}
