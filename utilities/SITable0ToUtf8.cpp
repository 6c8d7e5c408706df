/*
 * Turns one character of the DVB default text table into its Unicode code and then into UTF-8. A
 * diacritical mark comes as a lead byte before its letter, so such a character takes two bytes,
 * which isSITable0TwoByteLead tells from the first. convertSITable0ToUnicode maps single bytes
 * itself and hands a mark's second byte to that mark's switch. A character with no mapping travels
 * as kNone, which convertSITable0 turns into a length of 0.
 */
#include "utilities/SITable0ToUtf8.h"

#include "utilities/QuoltTracer.h"
#include "utilities/UTF8.h"

static QuoltTracer s_tracer("utilities/sitable0toutf8", false);

namespace {

// Negative, so it cannot be mistaken for a code: 0 is a real result, for the byte 0x00.
const int kNone = -1;

// The letter a diacritical mark sits on: one switch per mark, the second byte as the case.
int graveOn(unsigned char c) {
    // A space as the letter gives the mark standing alone, here and in the other switches. A
    // letter not listed gives kNone; the mark is not dropped to leave the bare letter.
    switch (c) {
        case ' ': return 0x0060;
        case 'A': return 0x00C0;
        case 'E': return 0x00C8;
        case 'I': return 0x00CC;
        case 'O': return 0x00D2;
        case 'U': return 0x00D9;
        case 'a': return 0x00E0;
        case 'e': return 0x00E8;
        case 'i': return 0x00EC;
        case 'o': return 0x00F2;
        case 'u': return 0x00F9;
        default: return kNone;
    }
}

// Results are single precomposed codes, not a letter followed by a combining mark. Capitals and
// small letters need separate cases because the distance between their codes varies: 0x20 for 'E'
// and 'e', 1 for 'C' and 'c'.
int acuteOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x00B4;
        case 'A': return 0x00C1;
        case 'C': return 0x0106;
        case 'E': return 0x00C9;
        case 'I': return 0x00CD;
        case 'L': return 0x0139;
        case 'N': return 0x0143;
        case 'O': return 0x00D3;
        case 'R': return 0x0154;
        case 'S': return 0x015A;
        case 'U': return 0x00DA;
        case 'Y': return 0x00DD;
        case 'Z': return 0x0179;
        case 'a': return 0x00E1;
        case 'c': return 0x0107;
        case 'e': return 0x00E9;
        case 'i': return 0x00ED;
        case 'l': return 0x013A;
        case 'n': return 0x0144;
        case 'o': return 0x00F3;
        case 'r': return 0x0155;
        case 's': return 0x015B;
        case 'u': return 0x00FA;
        case 'y': return 0x00FD;
        case 'z': return 0x017A;
        default: return kNone;
    }
}

// The lone mark is U+02C6, which stays distinct from the ASCII '^', U+005E, that arrives as a
// single byte.
int circumflexOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02C6;
        case 'A': return 0x00C2;
        case 'C': return 0x0108;
        case 'E': return 0x00CA;
        case 'G': return 0x011C;
        case 'H': return 0x0124;
        case 'I': return 0x00CE;
        case 'J': return 0x0134;
        case 'O': return 0x00D4;
        case 'S': return 0x015C;
        case 'U': return 0x00DB;
        case 'W': return 0x0174;
        case 'Y': return 0x0176;
        case 'a': return 0x00E2;
        case 'c': return 0x0109;
        case 'e': return 0x00EA;
        case 'g': return 0x011D;
        case 'h': return 0x0125;
        case 'i': return 0x00EE;
        case 'j': return 0x0135;
        case 'o': return 0x00F4;
        case 's': return 0x015D;
        case 'u': return 0x00FB;
        case 'w': return 0x0175;
        case 'y': return 0x0177;
        default: return kNone;
    }
}

int tildeOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02DC;
        case 'A': return 0x00C3;
        case 'I': return 0x0128;
        case 'N': return 0x00D1;
        case 'O': return 0x00D5;
        case 'U': return 0x0168;
        case 'a': return 0x00E3;
        case 'i': return 0x0129;
        case 'n': return 0x00F1;
        case 'o': return 0x00F5;
        case 'u': return 0x0169;
        default: return kNone;
    }
}

int macronOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02C9;
        case 'A': return 0x0100;
        case 'E': return 0x0112;
        case 'I': return 0x012A;
        case 'O': return 0x014C;
        case 'U': return 0x016A;
        case 'a': return 0x0101;
        case 'e': return 0x0113;
        case 'i': return 0x012B;
        case 'o': return 0x014D;
        case 'u': return 0x016B;
        default: return kNone;
    }
}

// The breve is the round mark, the caron the pointed one: 'G' gives U+011E here and kNone in
// caronOn.
int breveOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02D8;
        case 'A': return 0x0102;
        case 'G': return 0x011E;
        case 'U': return 0x016C;
        case 'a': return 0x0103;
        case 'g': return 0x011F;
        case 'u': return 0x016D;
        default: return kNone;
    }
}

// Small 'i' has no entry, so it gives kNone; the dotless i is the single byte 0xF5.
int dotAboveOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02D9;
        case 'C': return 0x010A;
        case 'E': return 0x0116;
        case 'G': return 0x0120;
        case 'I': return 0x0130;
        case 'Z': return 0x017B;
        case 'c': return 0x010B;
        case 'e': return 0x0117;
        case 'g': return 0x0121;
        case 'z': return 0x017C;
        default: return kNone;
    }
}

// Capital Y lies outside Latin-1, at U+0178, while 'y' is U+00FF.
int diaeresisOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x00A8;
        case 'A': return 0x00C4;
        case 'E': return 0x00CB;
        case 'I': return 0x00CF;
        case 'O': return 0x00D6;
        case 'U': return 0x00DC;
        case 'Y': return 0x0178;
        case 'a': return 0x00E4;
        case 'e': return 0x00EB;
        case 'i': return 0x00EF;
        case 'o': return 0x00F6;
        case 'u': return 0x00FC;
        case 'y': return 0x00FF;
        default: return kNone;
    }
}

int ringAboveOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02DA;
        case 'A': return 0x00C5;
        case 'U': return 0x016E;
        case 'a': return 0x00E5;
        case 'u': return 0x016F;
        default: return kNone;
    }
}

// S and T give the cedilla codes U+015E and U+0162, not the similar comma-below letters U+0218 and
// U+021A.
int cedillaOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x00B8;
        case 'C': return 0x00C7;
        case 'G': return 0x0122;
        case 'K': return 0x0136;
        case 'L': return 0x013B;
        case 'N': return 0x0145;
        case 'R': return 0x0156;
        case 'S': return 0x015E;
        case 'T': return 0x0162;
        case 'c': return 0x00E7;
        case 'g': return 0x0123;
        case 'k': return 0x0137;
        case 'l': return 0x013C;
        case 'n': return 0x0146;
        case 'r': return 0x0157;
        case 's': return 0x015F;
        case 't': return 0x0163;
        default: return kNone;
    }
}

// Two strokes, not two dots: 'o' gives U+0151 here and U+00F6 in diaeresisOn.
int doubleAcuteOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02DD;
        case 'O': return 0x0150;
        case 'U': return 0x0170;
        case 'o': return 0x0151;
        case 'u': return 0x0171;
        default: return kNone;
    }
}

int ogonekOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02DB;
        case 'A': return 0x0104;
        case 'E': return 0x0118;
        case 'I': return 0x012E;
        case 'U': return 0x0172;
        case 'a': return 0x0105;
        case 'e': return 0x0119;
        case 'i': return 0x012F;
        case 'u': return 0x0173;
        default: return kNone;
    }
}

// 'd', 'l' and 't' give the caron codes, although fonts usually draw the mark on them like an
// apostrophe.
int caronOn(unsigned char c) {
    switch (c) {
        case ' ': return 0x02C7;
        case 'C': return 0x010C;
        case 'D': return 0x010E;
        case 'E': return 0x011A;
        case 'L': return 0x013D;
        case 'N': return 0x0147;
        case 'R': return 0x0158;
        case 'S': return 0x0160;
        case 'T': return 0x0164;
        case 'Z': return 0x017D;
        case 'c': return 0x010D;
        case 'd': return 0x010F;
        case 'e': return 0x011B;
        case 'l': return 0x013E;
        case 'n': return 0x0148;
        case 'r': return 0x0159;
        case 's': return 0x0161;
        case 't': return 0x0165;
        case 'z': return 0x017E;
        default: return kNone;
    }
}

}  // namespace

// The range includes 0xC0, 0xC9 and 0xCC, which convert to kNone whatever follows, so a reader
// that steps by this test takes two bytes for them too.
bool isSITable0TwoByteLead(unsigned char b) { return b >= 0xC0 && b <= 0xCF; }

// second matters only after a mark byte and is ignored otherwise, so any value will do for a
// single-byte character. For 0xC2 and 'e', acuteOn gives 0x00E9.
int convertSITable0ToUnicode(unsigned char first, unsigned char second) {
    // 0x80 to 0x9F pass too: the DVB line break 0x8A comes out as U+008A, not as a line feed.
    if (first < 0xA0) return first;  // control and ASCII positions pass unchanged
    switch (first) {
        // Without this case the default would give U+00A4, the currency sign, which this table has
        // at 0xA8.
        case 0xA4: return 0x20AC;  // euro sign
        // An unassigned byte needs a case of its own, or the default would return it as the
        // Latin-1 character of that number.
        case 0xA6: return kNone;
        case 0xA8: return 0x00A4;
        case 0xA9: return 0x2018;
        case 0xAA: return 0x201C;
        case 0xAC: return 0x2190;
        case 0xAD: return 0x2191;
        case 0xAE: return 0x2192;
        case 0xAF: return 0x2193;
        // 0xB4 and 0xB8 are the multiplication and division signs here, where Latin-1 has the
        // acute accent and the cedilla.
        case 0xB4: return 0x00D7;
        case 0xB8: return 0x00F7;
        case 0xB9: return 0x2019;
        case 0xBA: return 0x201D;
        case 0xC0: return kNone;
        case 0xC1: return graveOn(second);
        case 0xC2: return acuteOn(second);
        case 0xC3: return circumflexOn(second);
        case 0xC4: return tildeOn(second);
        case 0xC5: return macronOn(second);
        case 0xC6: return breveOn(second);
        case 0xC7: return dotAboveOn(second);
        case 0xC8: return diaeresisOn(second);
        case 0xC9: return kNone;
        case 0xCA: return ringAboveOn(second);
        case 0xCB: return cedillaOn(second);
        case 0xCC: return kNone;
        case 0xCD: return doubleAcuteOn(second);
        case 0xCE: return ogonekOn(second);
        case 0xCF: return caronOn(second);
        case 0xD0: return 0x2014;
        case 0xD1: return 0x00B9;
        case 0xD2: return 0x00AE;
        case 0xD3: return 0x00A9;
        case 0xD4: return 0x2122;
        case 0xD5: return 0x266A;
        case 0xD6: return 0x00AC;
        case 0xD7: return 0x00A6;
        case 0xD8:
        case 0xD9:
        case 0xDA:
        case 0xDB: return kNone;
        // The next four are the fractions 1/8, 3/8, 5/8 and 7/8.
        case 0xDC: return 0x215B;
        case 0xDD: return 0x215C;
        case 0xDE: return 0x215D;
        case 0xDF: return 0x215E;
        case 0xE0: return 0x2126;
        // From here many small letters lie 0x10 above their capital, as 0xF1 does above 0xE1, but
        // 0xE3, 0xEB and 0xEF, among others, have no such partner.
        case 0xE1: return 0x00C6;
        case 0xE2: return 0x00D0;
        case 0xE3: return 0x00AA;
        case 0xE4: return 0x0126;
        case 0xE5: return kNone;
        case 0xE6: return 0x0132;
        case 0xE7: return 0x013F;
        case 0xE8: return 0x0141;
        case 0xE9: return 0x00D8;
        case 0xEA: return 0x0152;
        case 0xEB: return 0x00BA;
        case 0xEC: return 0x00DE;
        case 0xED: return 0x0166;
        case 0xEE: return 0x014A;
        case 0xEF: return 0x0149;
        case 0xF0: return 0x0138;
        case 0xF1: return 0x00E6;
        case 0xF2: return 0x0111;
        case 0xF3: return 0x00F0;
        case 0xF4: return 0x0127;
        case 0xF5: return 0x0131;
        case 0xF6: return 0x0133;
        case 0xF7: return 0x0140;
        case 0xF8: return 0x0142;
        case 0xF9: return 0x00F8;
        case 0xFA: return 0x0153;
        case 0xFB: return 0x00DF;
        case 0xFC: return 0x00FE;
        case 0xFD: return 0x0167;
        case 0xFE: return 0x014B;
        // The soft hyphen sits here because 0xAD, its place in Latin-1, is the up arrow in this
        // table.
        case 0xFF: return 0x00AD;
        default: return first;  // 0xA0 to 0xA3, 0xA5, 0xA7, 0xAB, 0xB0 to 0xB3, 0xB5 to 0xB7, 0xBB to 0xBF
    }
}

namespace UTF8 {

unsigned convertSITable0(unsigned char first, unsigned char second, unsigned char*& out) {
    int code = convertSITable0ToUnicode(first, second);
    // With no mapping, out stays as it was and the length is 0.
    if (code < 0) return 0;
    // The largest code the switches give is 0x266A, so the cast to 16 bits loses nothing.
    return encodeUcs2(static_cast<unsigned short>(code), out);
}

}  // namespace UTF8
