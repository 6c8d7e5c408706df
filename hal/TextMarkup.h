// The control bytes and markup of laid-out text, and the conversion of "\x" escapes. With the
// markup flag a text may hold markup: the escape byte, a start code (0x40 to 0x5E), a parameter
// count n and n parameter bytes (a colour: "C", 4, red, green, blue, transparency), or the escape
// byte and an end code (0x60 to 0x7E; "c" ends the latest colour). Written as text, the escapes
// read "\x1b", "\x43" and so on; they are converted to their bytes before the text is laid out.
#ifndef HAL_TEXTMARKUP_H
#define HAL_TEXTMARKUP_H

namespace hal {

const unsigned char nul_character = 0x00;
const unsigned char tab_character = 0x09;
const unsigned char carriage_return = 0x0D;
const unsigned char space_character = 0x20;
const unsigned char fullstop_character = 0x2E;
const unsigned char soft_hyphen[2] = {0xC2, 0xAD};
const unsigned char nonbreaking_space[2] = {0xC2, 0xA0};
const unsigned char markup_code = 0x1B;
const unsigned char first_markup_start_id = 0x40;
const unsigned char last_markup_start_id = 0x5E;
const unsigned char first_markup_end_id = 0x60;
const unsigned char last_markup_end_id = 0x7E;
const unsigned char colour_markup_start_id = 0x43;
const unsigned char colour_markup_end_id = 0x63;
const int colour_markup_param_count = 4;

// True for "0" to "9" and "a" to "f".
bool is_hex(char c);
// The digit's value; 32 for a character that is not one.
int converthex_onechar(char c);
// The byte the two digits write; a character that is not a digit counts 32.
int converthex_twochars(char high, char low);
// Converts the "\x" escapes of the first length bytes in place and returns the new length:
// "\x" and two lower-case hexadecimal digits give that byte; "\x", one digit and anything else (or
// the end) give the digit's value, the character after it kept; everything else is copied. Never
// reads past the length.
int ConvertMarkupCharactersToHexValues(char* text, int length);

}  // namespace hal

#endif
