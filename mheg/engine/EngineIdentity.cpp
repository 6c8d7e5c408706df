/*
 * Builds the engine's identification strings, answers feature queries from the current profile and
 * DIRU calls, and draws two screens that a key sequence opens. The two nine-character identifiers
 * are static buffers whose digits refreshDigits rewrites from the software profile before they are
 * read. getEngineSupport picks a feature by its prefix, has a bracket parser read the parameters,
 * and decides by profile questions, scaling checks or VersionMatch. vdetect collects keys and on a
 * match passes a text to showScreen, whose surface stays in s_screen until vremove deletes it.
 */
#include "mheg/engine/EngineIdentity.h"

#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruVideo.h"
#include "hal/AnySurface.h"
#include "hal/TextCommand.h"
#include "hal/TextControls.h"
#include "mheg/engine/Font.h"
#include "mheg/engine/Interactible.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "profile/ProfileAccessors.h"
#include "update/DiruZephrin.h"
#include "utilities/QuoltBuildInfo.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static QuoltTracer s_tracer("mheg_identity", false);

namespace {

char s_mhegIdentifier[10] = "MHGZQT000";
char s_dsmccIdentifier[10] = "DSMZQT000";
const char kUniversalEngineProfile[] = "UEPDTG106";

// Overwrites characters 6 to 8 and leaves the terminator at 9 alone: digits "760" make the first
// buffer "MHGZQT760". Code that reads either buffer calls this first.
void refreshDigits() {
    const char* digits = getVersionDigits();
    std::memcpy(s_mhegIdentifier + 6, digits, 3);
    std::memcpy(s_dsmccIdentifier + 6, digits, 3);
}

AnyMHEGProfile* profile() { return MHEGProfileManager::getProfile(); }

// Without a profile the answer is false, so callers need no test of their own.
bool ask(bool (AnyMHEGProfile::*question)() const) {
    AnyMHEGProfile* current = profile();
    return current != nullptr && (current->*question)();
}

// The two hidden sequences (UserInput codes: 1 up, 2 down, 3 left, 4 right, 5-14 digits 0-9),
// each ended by the 0 the screen's last line names.
const unsigned char kSequences[2][7] = {{1, 1, 2, 2, 3, 4, 5}, {15, 16, 15, 16, 13, 13, 5}};

// The keys matched so far. The seventh sets the count back to 0, so between calls it stays within
// 0 to 6 and the next key has room.
unsigned char s_keys[7];
int s_keyCount = 0;
int s_shown = 0;
// The shown screen's surface on the engine's renderer, null when none is shown.
hal::AnySurface* s_screen = nullptr;

// Compares the keys typed so far with the start of both sequences: 1, 1, 2 fits the first, while
// 1, 2 fits neither.
bool isPrefix() {
    for (const auto& sequence : kSequences) {
        if (std::memcmp(sequence, s_keys, size_t(s_keyCount)) == 0) return true;
    }
    return false;
}

// The buffer is sized by the length asked for first, and the string is built with that length, so
// no terminator is needed. A length of 0 or less gives an empty string.
std::string receiverIdentifier(int index) {
    int length = DIRU_GetReceiverIdentifierLength(index);
    if (length <= 0) return std::string();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    DIRU_GetReceiverIdentifier(index, bytes.data());
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Whether the feature begins with the form.
bool begins(const char* feature, const char* form) { return std::strncmp(feature, form, std::strlen(form)) == 0; }

}  // namespace

const char* getVersionDigits() {
    // Static, so the pointer stays good after the return, but a later call can change the digits.
    // If a later read fails, those of the last good read remain.
    static char digits[4] = "000";
    char buffer[32] = {0};
    if (Profile_GetMHEGIdentifier(buffer) && std::strlen(buffer) >= 3) std::memcpy(digits, buffer, 3);
    return digits;
}

int getMHEGIdentifier(const unsigned char*& out) {
    refreshDigits();
    out = reinterpret_cast<const unsigned char*>(s_mhegIdentifier);
    return 9;
}

int getDSMCCIdentifier(const unsigned char*& out) {
    refreshDigits();
    out = reinterpret_cast<const unsigned char*>(s_dsmccIdentifier);
    return 9;
}

const char* getUniversalEngineProfile(MHEGProfile) { return kUniversalEngineProfile; }

char* OADIdentifier() {
    const char* name = DIRU_ZephrinGetDCFName();
    if (name == nullptr || name[0] == 0) return nullptr;
    // A 32-bit value prints as at most 8 hexadecimal digits, so 9 leaves one to spare; the array
    // adds one for the terminator.
    size_t length = std::strlen(name) + 9;
    char* text = new (mheg_alloc) char[length + 1];
    if (text == nullptr) return nullptr;
    std::snprintf(text, length + 1, "%s%x", name, DIRU_ZephrinGetCurrentSoftwareVersion());
    return text;
}

// Joins the parts with single spaces, the universal profile last unless the profile type is 0 or
// 6. One receiver identifier "ABC", digits "760", no download and type 0 give "ABC MHGZQT760
// DSMZQT760" and the length 3 + 1 + 9 + 1 + 9 = 23.
unsigned whoAmI(unsigned char*& out) {
    std::string text;
    for (int i = 0, count = DIRU_GetReceiverIdentifierCount(); i < count; ++i) text += receiverIdentifier(i) + " ";
    refreshDigits();
    text += std::string(s_mhegIdentifier, 9) + " " + std::string(s_dsmccIdentifier, 9);
    if (char* download = OADIdentifier()) {
        text += std::string(" ") + download;
        delete[] download;
    }
    MHEGProfile type = MHEGProfileManager::getProfileType();
    if (type != 0 && type != 6) text += std::string(" ") + kUniversalEngineProfile;
    out = new (mheg_alloc) unsigned char[text.size() + 1];
    if (out != nullptr) std::memcpy(out, text.data(), text.size());
    return unsigned(text.size());
}

// ---- parameters ----

bool oneParam(char* feature, int* value) {
    // Takes digits up to ")" or the text's end and terminates them in place for atoi. "HDE(1)"
    // gives 1 and "HDE()" gives 0; another character returns false with text and value untouched.
    char* open = std::strchr(feature, '(');
    if (open == nullptr) return false;
    char* at = open + 1;
    while (*at != 0 && *at != ')') {
        if (*at < '0' || *at > '9') return false;
        ++at;
    }
    *at = 0;
    *value = std::atoi(open + 1);
    return true;
}

bool oneParam(char* feature, char*& text) {
    // Copies up to ")", a control character or the text's end. Unlike the integer form it leaves
    // the feature unchanged and refuses an empty parameter.
    char* open = std::strchr(feature, '(');
    if (open == nullptr) return false;
    char* begin = open + 1;
    char* end = begin;
    while (static_cast<unsigned char>(*end) >= 32 && *end != ')') ++end;
    if (end == begin) return false;
    text = new (mheg_alloc) char[size_t(end - begin) + 1];
    if (text == nullptr) return false;
    std::memcpy(text, begin, size_t(end - begin));
    text[end - begin] = 0;
    return true;
}

namespace {
// Values separated by commas after "(", the last ended by ")" or the text's end; false (nothing
// read past the text) when there are fewer commas than values need.
bool params(char* feature, int* values[], int count) {
    // For "SAR(16,9)" the first round puts a terminator over the comma and reads 16, the second
    // does so over ")" and reads 9. atoi turns a value without leading digits into 0.
    char* open = std::strchr(feature, '(');
    if (open == nullptr) return false;
    char* at = open + 1;
    for (int i = 0; i < count; ++i) {
        char* end = at;
        char stop = i + 1 < count ? ',' : ')';
        while (*end != 0 && *end != stop) ++end;
        if (*end == 0 && i + 1 < count) return false;
        bool last = *end == 0;
        *end = 0;
        *values[i] = std::atoi(at);
        if (last) break;
        at = end + 1;
    }
    return true;
}
}  // namespace

bool twoParam(char* feature, int* first, int* second) {
    int* values[] = {first, second};
    return params(feature, values, 2);
}

bool threeParam(char* feature, int* first, int* second, int* third) {
    int* values[] = {first, second, third};
    return params(feature, values, 3);
}

bool MpegScalingSupport(int x, int y) {
    // Widths 480, 640 and 960 need the HD video extension: 720 by 576 can pass without it, 960 by
    // 576 cannot. Either way DIRU must report advanced video positioning.
    bool xOk = x == 360 || x == 540 || x == 720 || x == 1080 || x == 1440 ||
               (ask(&AnyMHEGProfile::isHdVideoExtensionSupported) && (x == 480 || x == 640 || x == 960));
    bool yOk = y == 288 || y == 576 || y == 1152;
    return xOk && yOk && DIRU_AdvancedVideoPositioningSupport() != 0;
}

bool MpegOffsetSupport(int offset) {
    if (offset == 0) return true;
    if (offset == 1) return DIRU_AdvancedVideoPositioningSupport() != 0;
    return false;
}

bool VersionMatchesDIRU(const char* begin, const char* end) {
    size_t length = size_t(end - begin);
    for (int i = 0, count = DIRU_GetReceiverIdentifierCount(); i < count; ++i) {
        if (size_t(DIRU_GetReceiverIdentifierLength(i)) != length) continue;
        if (receiverIdentifier(i) == std::string(begin, length)) return true;
    }
    return false;
}

bool VersionMatchesOAD(const char* begin, const char* end) {
    // The text must equal the name and hexadecimal version in full; without a download name
    // nothing matches.
    char* download = OADIdentifier();
    if (download == nullptr) return false;
    bool match = std::string(download) == std::string(begin, size_t(end - begin));
    delete[] download;
    return match;
}

bool VersionMatch(const char* feature) {
    const char* open = std::strchr(feature, '(');
    const char* close = open != nullptr ? std::strchr(open, ')') : nullptr;
    if (close == nullptr) return false;
    const char* begin = open + 1;
    size_t length = size_t(close - begin);
    refreshDigits();
    if (length == 9 && (std::memcmp(begin, s_dsmccIdentifier, 9) == 0 || std::memcmp(begin, s_mhegIdentifier, 9) == 0)) return true;
    // Nine characters are compared and more may follow, so a longer text that begins with the
    // universal profile matches too.
    if (length >= 9 && std::memcmp(begin, kUniversalEngineProfile, 9) == 0) return true;
    if (VersionMatchesDIRU(begin, close)) return true;
    return VersionMatchesOAD(begin, close);
}

// Without "(" the feature must equal a fixed name or begin as the playback-key feature. With it,
// the short and long forms are tried in turn and the first that fits decides. Where the profile
// does not permit a class, its test is passed over and the text runs on to the final false.
bool getEngineSupport(char* feature) {
    if (feature == nullptr) return false;
    if (std::strchr(feature, '(') == nullptr) {
        static const char* const kTrue[] = {"ASt", "ApplicationStacking", "Clo", "Cloning", "DebugPackageSupport", "DPS"};
        for (const char* name : kTrue) {
            if (std::strcmp(feature, name) == 0) return true;
        }
        if (begins(feature, "NLK") || begins(feature, "NonLinearPlaybackKeys")) {
            return ask(&AnyMHEGProfile::isICStreamingExtensionSupported) && DIRU_NonLinearPlaybackKeysSupported() != 0;
        }
        return false;
    }
    AnyMHEGProfile* current = profile();
    int n = 0, a = 0, b = 0, c = 0;
    auto is = [feature](const char* shortForm, const char* longForm) { return begins(feature, shortForm) || begins(feature, longForm); };
    if (is("ApE", "ApplicationLaunchExtension")) {
        char* text = nullptr;
        if (!oneParam(feature, text)) return false;
        bool answer = DIRU_WebBrowserSupport(text);
        delete[] text;
        return answer;
    }
    if (is("CTV", "ConnectedTVExtension")) return oneParam(feature, &n) && DIRU_WebBrowserConnectedTVExtensionSupported(n);
    if (current != nullptr && current->fontClassPermitted() && is("DLF", "DownloadableFont")) return oneParam(feature, &n) && n == 10;
    if (is("HDE", "HDExtension") || is("HDG", "HDGraphics")) {
        if (!oneParam(feature, &n)) return false;
        if (n == 0) return ask(&AnyMHEGProfile::isHdVideoExtensionSupported);
        if (n == 1) return ask(&AnyMHEGProfile::isHdGraphicsPlaneExtensionSupported);
        return false;
    }
    if (is("BFo", "BitmapFormat")) {
        if (!oneParam(feature, &n)) return false;
        switch (n) {
            case 2:
            case 4: return true;
            case 5: return ask(&AnyMHEGProfile::isImagePlaneSupported);
            case 6: return ask(&AnyMHEGProfile::isJpegSupported);
            case 7: return ask(&AnyMHEGProfile::isHdVideoExtensionSupported);
            default: return false;
        }
    }
    if (begins(feature, "PVR")) return oneParam(feature, &n) && n == 1 && ask(&AnyMHEGProfile::isPVRExtensionSupported);
    if (is("UEP", "UniversalEngine")) {
        // oneParam writes into its argument, so the number is tried on a copy and the feature
        // reaches VersionMatch with its closing bracket.
        char* copy = mhegCopyString(feature);
        if (copy == nullptr) return false;
        bool numeric = oneParam(copy, &n);
        delete[] copy;
        if (numeric) return n == 2 || n == 1285;
        return VersionMatch(feature);
    }
    if (is("MAS", "MultipleAudioStreams") || is("MVS", "MultipleVideoStreams")) return oneParam(feature, &n) && (n == 0 || n == 1);
    if (is("OvV", "OverlappingVisibles")) return true;
    if (is("SAR", "SceneAspectRatio")) return twoParam(feature, &a, &b) && ((a == 4 && b == 3) || (a == 16 && b == 9));
    if (is("SCS", "SceneCoordinateSystem")) return twoParam(feature, &a, &b) && a == 720 && b == 576;
    if (current != nullptr && current->videoScalingPermitted() && is("VSc", "VideoScaling")) {
        // "VSc(10,720,576)" gives a = 10, b = 720 and c = 576, so MpegScalingSupport(720, 576)
        // answers; 15 needs the streaming extension first.
        if (!threeParam(feature, &a, &b, &c)) return false;
        if (a == 10 || (a == 15 && ask(&AnyMHEGProfile::isICStreamingExtensionSupported))) return MpegScalingSupport(b, c);
        return false;
    }
    if (is("BSc", "BitmapScaling")) {
        if (!threeParam(feature, &a, &b, &c)) return false;
        if (a == 2) return MpegScalingSupport(b, c);
        if (a == 7) return ask(&AnyMHEGProfile::isHdVideoExtensionSupported) && MpegScalingSupport(b, c);
        if (a == 5 || a == 8) return ask(&AnyMHEGProfile::isImagePlaneSupported) && MpegScalingSupport(b, c);
        return false;
    }
    if (current != nullptr && current->videoDecodeOffsetPermitted() && is("VDO", "VideoDecodeOffset")) {
        if (!twoParam(feature, &a, &b)) return false;
        if (a == 10 || (a == 15 && ask(&AnyMHEGProfile::isICStreamingExtensionSupported))) return MpegOffsetSupport(b);
        return false;
    }
    if (is("BDO", "BitmapDecodeOffset")) {
        if (!twoParam(feature, &a, &b)) return false;
        if (a == 2) return MpegOffsetSupport(b);
        if (a == 7) return ask(&AnyMHEGProfile::isHdVideoExtensionSupported) && MpegOffsetSupport(b);
        if (a == 5 || a == 8) return ask(&AnyMHEGProfile::isImagePlaneSupported) && MpegOffsetSupport(b);
        return false;
    }
    if (is("ICP", "ICProfile")) {
        if (!oneParam(feature, &n)) return false;
        switch (n) {
            case 0: return ask(&AnyMHEGProfile::isInteractionChannelExtensionSupported);
            case 1:
            case 2:
            case 3: return ask(&AnyMHEGProfile::isICStreamingExtensionSupported);
            case 4: return ask(&AnyMHEGProfile::isICEncryptedStreamExtensionSupported);
            case 5: return ask(&AnyMHEGProfile::isICStreamingExtensionSupported) && DIRU_NonBufferedMediaPlayerIsHDStreamingSupported() == 1;
            default: return false;
        }
    }
    if (is("IPS", "IPStreamingProfile")) {
        oneParam(feature, &n);
        return false;
    }
    return false;
}

// ---- the identification screens ----

std::string identificationScreenText() {
    char line[128];
    std::string text = "ReceiverIdentifier(0): " + receiverIdentifier(0).substr(0, 9);
    std::snprintf(line, sizeof line, "\rCurrentSoftwareVersion(): 0x%x", DIRU_ZephrinGetCurrentSoftwareVersion());
    text += line;
    text += std::string("\rMHEG Engine:\t\t\t\t") + getVersionDigits();
    text += std::string("\rBuild ID: ") + getQuoltBuildId();
    text += "\r\rPress 0 for MHEG-5 \"WhoAmI\" response...";
    return text;
}

std::string whoAmIScreenText() {
    std::string text = "WhoAmI response:\r\r\"";
    unsigned char* who = nullptr;
    unsigned length = whoAmI(who);
    // A response of 300 bytes or more is left out, as is one whose allocation failed; the screen
    // then shows two quotes with nothing between.
    if (who != nullptr && length < 300) text.append(reinterpret_cast<const char*>(who), length);
    delete[] who;
    return text + "\"";
}

int identificationScreenShown() { return s_shown; }

hal::AnySurface* identificationSurface() { return s_screen; }

namespace {

// The screen's box in scene space, black with white text in the built-in font.
void showScreen(const std::string& text, bool wrapping) {
    MHEGDisplayResources& display = mheg::displayResources();
    hal::AnyRenderer* renderer = display.getMhegRenderer();
    if (renderer == nullptr) return;
    // s_screen must be null here, which vdetect ensures by calling vremove first; a surface still
    // held would be lost when the pointer is overwritten.
    s_screen = display.createSurface(100, 100, 520, 330);
    if (s_screen == nullptr) return;
    renderer->insertOnTopOfDisplay(*s_screen);
    const hal::AnyColourAPI* colours = display.getColourAPI();
    const FontAttribs attributes;
    hal::AnyBitmapFont* font = display.getMhegFont(0, attributes.size, attributes.style, false);
    if (colours != nullptr && font != nullptr) {
        hal::TextControls controls(URect(0, 0, 0, 0), 28, 0, colours->fromCLUT8(138), colours->fromCLUT8(4), hal::left_to_right,
                                   hal::justify_start, hal::justify_centre, display.osdWidth(), display.osdHeight(), wrapping,
                                   hal::clip_whole_glyphs, nullptr, -1, true, 0);
        // Set in scene space like the applications' texts, and scaled to the OSD.
        URect scene(UPoint(100, 100), USize(520, 330));
        hal::TextCommand::drawText(*s_screen, *colours, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), *font,
                                   controls, nullptr, nullptr, &scene);
    }
    s_screen->enable(true);
    renderer->render(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s shown\n", wrapping ? "WhoAmI response" : "identification screen"));
    // What it says, its lines apart by " | ".
    std::string lines = text;
    // The search resumes 3 characters on, past the " | " just put in.
    for (size_t at = lines.find('\r'); at != std::string::npos; at = lines.find('\r', at + 3)) lines.replace(at, 1, " | ");
    trace_output(&s_tracer, 4, 1, 0, trace_string("it reads: %s\n", lines.c_str()));
}

}  // namespace

void vremove() {
    // Cleared before the surface is tested, because without a renderer a screen can be due and
    // have no surface.
    s_shown = 0;
    if (s_screen == nullptr) return;
    hal::AnyRenderer* renderer = mheg::displayResources().getMhegRenderer();
    // The surface leaves the renderer before it is deleted, so the renderer is not left with a
    // dead one; the render below then shows the display without it.
    if (renderer != nullptr) renderer->remove(*s_screen);
    delete s_screen;
    s_screen = nullptr;
    if (renderer != nullptr) renderer->render(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("identification screen removed\n"));
}

// A key first takes down the screen on show, then joins the sequence. The sixth match opens the
// first screen and keeps the count at 6, so a following 5 replaces it with the second.
void vdetect(unsigned char key) {
    vremove();
    if (s_keyCount >= 7) s_keyCount = 0;
    s_keys[s_keyCount++] = key;
    // The key that breaks a sequence is dropped and does not begin a new one: after 1, 1, 1 the
    // count is 0.
    if (!isPrefix()) {
        s_keyCount = 0;
        return;
    }
    // While Interactible::Interacting() holds, matching is given up, so these keys open no screen.
    if (Interactible::Interacting()) {
        s_keyCount = 0;
        return;
    }
    if (s_keyCount == 6) {
        // Set before drawing, so the state reads 1 even if showScreen finds no renderer.
        s_shown = 1;
        showScreen(identificationScreenText(), false);
    } else if (s_keyCount == 7) {
        s_shown = 2;
        s_keyCount = 0;
        showScreen(whoAmIScreenText(), true);
    }
}
