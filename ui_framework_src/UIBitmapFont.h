// UIBitmapFont: the UI thread's font set, one graphics-layer font per font resource of the
// resource table, looked up by font id. Decoding is all or nothing. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIBITMAPFONT_H
#define UI_FRAMEWORK_SRC_UIBITMAPFONT_H

class UIResourceTable;

namespace hal {
class AnyBitmapFont;
class AnyFactory;
}  // namespace hal

class UIBitmapFont {
public:
    UIBitmapFont();
    ~UIBitmapFont();

    // Deletes the fonts held, then builds one per font resource: an empty descriptor the built-in
    // size-24 font, "EF" bitmap font data, "SYS" a built-in font of the size its fourth byte
    // chooses, "FT" a FreeType font over the table's font file. Any resource that gives no font
    // leaves the set empty and returns false.
    bool decodeFonts(const UIResourceTable& table, hal::AnyFactory& factory);
    // None for an index (taken as signed) outside the set.
    hal::AnyBitmapFont* getFont(unsigned int id) const;
    void deleteFonts();
    int count() const { return m_count; }

    // The built-in font size chosen by the fourth byte of a "SYS" descriptor.
    static int systemFontSize(unsigned char sizeByte);

private:
    UIBitmapFont(const UIBitmapFont&) = delete;
    UIBitmapFont& operator=(const UIBitmapFont&) = delete;

    hal::AnyBitmapFont* decodeFont(const UIResourceTable& table, hal::AnyFactory& factory, int index) const;

    int m_count;
    hal::AnyBitmapFont** m_fonts;
};

#endif
