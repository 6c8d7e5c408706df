#include "app/DemoResourceTable.h"

#include "app/DemoResourceImages.h"
#include "app/DemoResourceStrings.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// FreeType font descriptors: "FT1", the pixel size, greyscale on, hinting on.
const unsigned char kFonts[][6] = {{'F', 'T', '1', 16, '1', '1'}, {'F', 'T', '1', 18, '1', '1'}, {'F', 'T', '1', 20, '1', '1'},
                                   {'F', 'T', '1', 22, '1', '1'}, {'F', 'T', '1', 24, '1', '1'}, {'F', 'T', '1', 26, '1', '1'},
                                   {'F', 'T', '1', 28, '1', '1'}, {'F', 'T', '1', 32, '1', '1'}, {'F', 'T', '1', 36, '1', '1'},
                                   {'F', 'T', '1', 40, '1', '1'}};
const int kFontCount = int(std::size(kFonts));
// The system environment's texts use 24 pixels.
const int kDefaultFont = 4;

// The colours of the built-in layouts (#RRGGBB); each is in palette 0 opaque and at the layouts'
// one partial opacity (0.9, alpha 230).
const uint32_t kLayoutColours[] = {0xF2F2F2, 0x6F8FC4, 0xFFD27A, 0x14233A, 0x3A4250, 0x1E3352, 0xF0A830,
                                   0x5A6270, 0x22477A, 0x8C96A8, 0x0E1828, 0x1A1A1A, 0x4FA3E0, 0x3F3F3F,
                                   0xFFFFFF, 0xF07070, 0xC04040, 0x7FCF7F, 0x4F8F4F, 0x2E6B55, 0x4E3C7E, 0x6A5530};

void setEntry(IVRAPaletteResource& palette, int index, uint8_t alpha, uint32_t rgb) {
    palette.entries[index][0] = alpha;
    palette.entries[index][1] = uint8_t(rgb >> 16);
    palette.entries[index][2] = uint8_t(rgb >> 8);
    palette.entries[index][3] = uint8_t(rgb);
}

// Palette 0: 0 transparent, 1 black, 2 white, the layout colours opaque then at alpha 230, a grey
// ramp, then a 6 x 6 x 6 colour cube; 255, the palette service's transparent entry, transparent.
IVRAPaletteResource makePalette() {
    IVRAPaletteResource palette;
    palette.count = 256;
    int next = 0;
    setEntry(palette, next++, 0, 0);
    setEntry(palette, next++, 255, 0x000000);
    setEntry(palette, next++, 255, 0xFFFFFF);
    for (uint32_t colour : kLayoutColours) setEntry(palette, next++, 255, colour);
    for (uint32_t colour : kLayoutColours) setEntry(palette, next++, 230, colour);
    for (int grey = 1; grey < 16; ++grey) {
        uint32_t level = uint32_t(grey * 16);
        setEntry(palette, next++, 255, level << 16 | level << 8 | level);
    }
    for (int r = 0; r < 6 && next < 255; ++r)
        for (int g = 0; g < 6 && next < 255; ++g)
            for (int b = 0; b < 6 && next < 255; ++b) setEntry(palette, next++, 255, uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
    while (next < 256) setEntry(palette, next++, 0, 0);
    return palette;
}

}  // namespace

DemoResourceTable::DemoResourceTable() : m_palette(makePalette()) {
    UITextBoxStyle& text = m_environment.textBoxStyle;
    text.textStyle.fontId = kDefaultFont;
    text.textStyle.textColour = WHITE;
    text.textStyle.backgroundColour = TRANSPARENT;
    text.windowStyle.fillColour = TRANSPARENT;
    m_environment.scrollBarStyle.barStyle.fillColour = WHITE;
    m_environment.scrollBarStyle.backgroundStyle.fillColour = BLACK;
    text.scrollBarStyle = m_environment.scrollBarStyle;
}

bool DemoResourceTable::setUILanguage(const LanguageCode*) { return true; }

bool DemoResourceTable::lookupString(int id, UString& text) const {
    const DemoResourceStrings::Entry* entry = DemoResourceStrings::find(id);
    if (entry == nullptr) return false;
    // A few texts keep the Windows-1252 apostrophe (0x92) of their source; UI texts are UTF-8, where
    // that byte alone is no character: it becomes the right single quotation mark.
    if (std::strchr(entry->text, '\x92') == nullptr) {
        text = UString(entry->text);
        return true;
    }
    std::string utf8;
    for (const char* c = entry->text; *c != '\0'; ++c) {
        if (*c == '\x92') {
            utf8 += "\xE2\x80\x99";
        } else {
            utf8 += *c;
        }
    }
    text = UString(utf8.c_str());
    return true;
}

bool DemoResourceTable::lookupStringResource(int id, UIStringResource& resource) const {
    if (DemoResourceStrings::find(id) == nullptr) return false;
    resource.id = id;
    resource.stringId = id;
    return true;
}

int DemoResourceTable::numStringResources() const { return DemoResourceStrings::count(); }

bool DemoResourceTable::lookupFontResource(int id, const unsigned char*& descriptor) const {
    if (id < 0 || id >= kFontCount) return false;
    descriptor = kFonts[id];
    return true;
}

int DemoResourceTable::numFontResources() const { return kFontCount; }

bool DemoResourceTable::lookupFontFileData(int id, const unsigned char*& data) const {
    if (id < 0 || id >= kFontCount) return false;
    data = DemoResourceImages::kFontFile;
    return true;
}

int DemoResourceTable::fontSize(int id) { return id >= 0 && id < kFontCount ? kFonts[id][3] : 0; }

bool DemoResourceTable::lookupImageResource(int id, UIImageResource& image) const {
    if (id < 0 || id >= IMAGE_COUNT) return false;
    const DemoResourceImages::Entry& entry = DemoResourceImages::kEntries[id];
    image.id = entry.id;
    image.type = 1;
    image.width = entry.width;
    image.height = entry.height;
    image.data = entry.data;
    image.length = entry.length;
    image.name = entry.name;
    return true;
}

bool DemoResourceTable::lookupPaletteResource(int id, IVRAPaletteResource& palette) const {
    if (id != 0) return false;
    palette = m_palette;
    return true;
}
