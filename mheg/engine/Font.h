// Font: a font the application downloads (class code 42), handed to the font provider of the
// display resources as "downloaded" when its content arrives and removed when released; the texts
// that use it are redrawn when its content changes or goes. FontAttribs: the font attributes of an
// MHEG-5 FontAttributes string, in its 5-octet form or its text form "plain.24.28.0". Traces
// "mheg_font". Engine thread only.
#ifndef MHEG_ENGINE_FONT_H
#define MHEG_ENGINE_FONT_H

#include "mheg/engine/Ingredient.h"

#include <vector>

class Text;

struct FontAttribs {
    int size = 24;
    int lineSpacing = 28;
    int letterSpacing = 0;
    unsigned char style = 0;

    FontAttribs() {}
    FontAttribs(int size_, int lineSpacing_, int letterSpacing_, unsigned char style_)
        : size(size_), lineSpacing(lineSpacing_), letterSpacing(letterSpacing_), style(style_) {}
    // Parsed from the octets; what does not parse leaves the defaults.
    FontAttribs(const unsigned char* octets, unsigned length);
    bool operator==(const FontAttribs& other) const {
        return size == other.size && lineSpacing == other.lineSpacing && letterSpacing == other.letterSpacing && style == other.style;
    }
};

class Font : public Ingredient {
public:
    static constexpr unsigned char kClassCode = 42;

    // None when the profile refuses the class, the number is taken or the content hook is not 10.
    static Font* create(IngredientClass* definition, Group* group);
    ~Font() override;

    void addToTextList(Text* text);
    void removeFromTextList(Text* text);
    int fontIndex() const { return m_fontIndex; }
    bool isFontAvailable() const { return m_fontAvailable; }
    static int fontInstances() { return m_font_instances; }

    bool prepare(PrepareReason reason) override;
    bool destroy() override;
    bool activate(bool flag) override;
    bool retrieveContentData() override;
    void ProcessDataUpdate(PrepareReason reason, bool present) override;
    bool setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) override;
    void deallocateData() override;
    bool fileExtSupported() const override;

private:
    explicit Font(Group* group) : Ingredient(kClassCode, group) {}
    void redrawTexts();
    // The data handed to the provider as "downloaded" when the profile allows another font.
    bool installFont();
    void releaseFont();

    int m_fontIndex = -1;
    std::vector<Text*> m_texts;
    bool m_fontAvailable = false;
    static int m_font_instances;
};

#endif
