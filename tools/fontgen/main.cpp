// make-system-font: writes the tables of the receiver's built-in system font (hal/SystemFont.h)
// as C++ source, rendered through FreeType from an outline font (DejaVu Sans in the build):
//
//   make-system-font <font.ttf> <characters.txt> <out.cpp>
//
// The font covers the 95 printable ASCII characters and the characters of the list (one "U+XXXX"
// a line, ascending, '#' starting a comment), 541 glyphs in all. For each of the five pixel sizes
// 21, 23, 25, 29 and 34 it writes the greyscale glyphs (hinted, outlines only), their records (box
// relative to the top of the text line, advance in whole pixels, offset into the set's glyph data)
// and the set's extremes; then, shared by the sizes, the list packed as UTF-8 sequences, the
// font's own advances in font units and the kerning pairs its kern table holds among the 541
// characters. The output depends on nothing but the two inputs.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kSizes[] = {21, 23, 25, 29, 34};
const int kAsciiCount = 95;  // codes 32 to 126

struct Glyph {
    int top, left, bottom, right, advance;
    std::vector<unsigned char> coverage;  // (right - left) x (bottom - top), rows packed
};

struct Set {
    int size;
    std::vector<Glyph> glyphs;
    int top, left, bottom, right, advance;  // extremes
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "make-system-font: %s\n", message.c_str());
    return false;
}

bool readCharacters(const char* path, std::vector<unsigned>& out) {
    std::ifstream in(path);
    if (!in) return fail(std::string("cannot read ") + path);
    std::string line;
    while (std::getline(in, line)) {
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word.size() < 3 || word.compare(0, 2, "U+") != 0) return fail("not a code point: " + word);
        char* end = nullptr;
        unsigned long code = std::strtoul(word.c_str() + 2, &end, 16);
        if (*end != '\0' || code < 0xA0 || code > 0xFFFF) return fail("code point out of range: " + word);
        if (!out.empty() && code <= out.back()) return fail("not in ascending order: " + word);
        out.push_back(unsigned(code));
    }
    return true;
}

// The UTF-8 bytes of a code point packed most significant byte first (C2 A0 is 0xC2A0).
unsigned packedUtf8(unsigned code) {
    if (code < 0x800) return (0xC0 | (code >> 6)) << 8 | (0x80 | (code & 0x3F));
    return (0xE0 | (code >> 12)) << 16 | (0x80 | ((code >> 6) & 0x3F)) << 8 | (0x80 | (code & 0x3F));
}

bool renderSet(FT_Face face, const std::vector<unsigned>& codes, int size, Set& set) {
    if (FT_Set_Char_Size(face, 0, size * 64, 72, 72) != 0) return fail("cannot size the face");
    struct Raw {
        int bitmapLeft, bitmapTop, width, rows, advance;
        std::vector<unsigned char> coverage;
    };
    std::vector<Raw> raw;
    int baseline = 0;
    for (unsigned code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "the font has no glyph for U+%04X", code);
            return fail(text);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return fail("cannot render a glyph");
        FT_GlyphSlot slot = face->glyph;
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0) return fail("not a greyscale glyph");
        Raw r;
        r.bitmapLeft = slot->bitmap_left;
        r.bitmapTop = slot->bitmap_top;
        r.width = int(slot->bitmap.width);
        r.rows = int(slot->bitmap.rows);
        r.advance = int(slot->advance.x >> 6);
        for (int y = 0; y < r.rows; ++y) {
            const unsigned char* row = slot->bitmap.buffer + ptrdiff_t(y) * slot->bitmap.pitch;
            r.coverage.insert(r.coverage.end(), row, row + r.width);
        }
        if (r.rows > 0) baseline = std::max(baseline, r.bitmapTop);
        raw.push_back(r);
    }
    // The pen's y is the top of the text line: the baseline lies below the tallest glyph.
    set.size = size;
    set.top = set.left = INT_MAX;
    set.bottom = set.right = set.advance = INT_MIN;
    for (const Raw& r : raw) {
        Glyph g;
        g.left = r.bitmapLeft;
        g.right = r.bitmapLeft + r.width;
        g.top = r.rows > 0 ? baseline - r.bitmapTop : baseline;
        g.bottom = g.top + r.rows;
        g.advance = r.advance;
        g.coverage = r.coverage;
        for (int v : {g.top, g.left, g.bottom, g.right, g.advance}) {
            if (v < -128 || v > 127) return fail("a glyph's box does not fit the records");
        }
        set.top = std::min(set.top, g.top);
        set.left = std::min(set.left, g.left);
        set.bottom = std::max(set.bottom, g.bottom);
        set.right = std::max(set.right, g.right);
        set.advance = std::max(set.advance, g.advance);
        set.glyphs.push_back(g);
    }
    return true;
}

void writeBytes(std::ostream& out, const std::vector<unsigned char>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        out << unsigned(bytes[i]) << ',';
        if (i % 32 == 31) out << '\n';
    }
    out << '\n';
}

void writeSet(std::ostream& out, const Set& set) {
    const std::string name = "SystemFont" + std::to_string(set.size);
    out << "const GlyphDimensions " << name << "GlyphExtremes = {" << set.top << ", " << set.left << ", " << set.bottom
        << ", " << set.right << ", " << set.advance << ", 0};\n\n";
    std::vector<unsigned char> data;
    out << "const GlyphDimensions " << name << "GlyphDimensions[" << set.glyphs.size() << "] = {\n";
    for (const Glyph& g : set.glyphs) {
        out << "{" << g.top << "," << g.left << "," << g.bottom << "," << g.right << "," << g.advance << "," << data.size()
            << "},\n";
        data.insert(data.end(), g.coverage.begin(), g.coverage.end());
    }
    out << "};\n\n";
    if (data.empty()) data.push_back(0);
    out << "const unsigned char " << name << "GlyphData[" << data.size() << "] = {\n";
    writeBytes(out, data);
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-system-font <font.ttf> <characters.txt> <out.cpp>\n");
        return 2;
    }
    std::vector<unsigned> extra;
    if (!readCharacters(argv[2], extra)) return 1;
    std::vector<unsigned> codes;
    for (unsigned c = 32; c <= 126; ++c) codes.push_back(c);
    codes.insert(codes.end(), extra.begin(), extra.end());

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) return fail("cannot start FreeType"), 1;
    if (FT_New_Face(library, argv[1], 0, &face) != 0) return fail(std::string("cannot open ") + argv[1]), 1;
    if (face->units_per_EM != 2048) return fail("the font's em is not 2048 units"), 1;

    std::vector<Set> sets;
    for (int size : kSizes) {
        Set set;
        if (!renderSet(face, codes, size, set)) return 1;
        sets.push_back(set);
    }

    // The font's own advances, unscaled, and its kerning pairs among the characters, by the
    // font's codes: 32 to 126 for ASCII, 127 + i for entry i of the list.
    std::vector<int> widths;
    for (unsigned code : codes) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE) != 0) return fail("cannot load a glyph"), 1;
        widths.push_back(int(face->glyph->advance.x));
    }
    struct Pair {
        unsigned left, right;
        int adjustment;
    };
    std::vector<Pair> pairs;
    if (FT_HAS_KERNING(face)) {
        for (size_t l = 0; l < codes.size(); ++l) {
            FT_UInt left = FT_Get_Char_Index(face, codes[l]);
            for (size_t r = 0; r < codes.size(); ++r) {
                FT_Vector kerning;
                if (FT_Get_Kerning(face, left, FT_Get_Char_Index(face, codes[r]), FT_KERNING_UNSCALED, &kerning) != 0) continue;
                if (kerning.x != 0) pairs.push_back({unsigned(32 + l), unsigned(32 + r), int(kerning.x)});
            }
        }
    }

    std::ostringstream out;
    out << "// Generated by tools/fontgen (make-system-font) from " << face->family_name << " " << face->style_name
        << ": the built-in system font.\n// Not to be edited; the build writes it again when the font or the list changes.\n"
        << "#include \"hal/SystemFont.h\"\n\nnamespace hal {\n\n";
    for (const Set& set : sets) writeSet(out, set);
    out << "const unsigned int SystemFontUTF8Characters[" << extra.size() << "] = {\n";
    for (size_t i = 0; i < extra.size(); ++i) out << "0x" << std::hex << packedUtf8(extra[i]) << std::dec << (i % 8 == 7 ? ",\n" : ",");
    out << "};\nconst unsigned short SystemFontUTF8Characters_count = " << extra.size() << ";\n\n";
    out << "const short SystemFontCharacterWidths[" << widths.size() << "] = {\n";
    for (size_t i = 0; i < widths.size(); ++i) out << widths[i] << (i % 16 == 15 ? ",\n" : ",");
    out << "};\n\n";
    out << "const FontKerningPair SystemFontKerningData[" << std::max<size_t>(pairs.size(), 1) << "] = {\n";
    for (const Pair& p : pairs) out << "{" << p.left << "," << p.right << "," << p.adjustment << "},\n";
    if (pairs.empty()) out << "{0,0,0},\n";
    out << "};\nconst unsigned short SystemFontKerningData_count = " << pairs.size() << ";\n\n}  // namespace hal\n";

    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) return fail(std::string("cannot write ") + argv[3]), 1;
    return 0;
}
