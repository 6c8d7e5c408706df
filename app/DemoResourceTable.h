// DemoResourceTable: the menu application's resource table behind the UI resource manager: the
// English UI strings by id (DemoResourceStrings), 276 PNG images by id with their file names
// (DemoResourceImages), FreeType fonts of DejaVu Sans in rising sizes, palette 0 holding every
// colour of the built-in layouts, and the system environment record the basic controls copy.
// Menus, dialogs and I-frames are not in this table. Layouts are the built-in binary layouts of
// svg_components, not resources of this table.
//
// Read-only after construction: lookups may come from any thread.
#ifndef APP_DEMORESOURCETABLE_H
#define APP_DEMORESOURCETABLE_H

#include "ui_framework_src/UIResourceTable.h"

class DemoResourceTable : public UIResourceTable {
public:
    enum : int { IMAGE_COUNT = 276 };
    // Palette indexes of palette 0 that the system environment uses.
    enum : unsigned char { TRANSPARENT = 0, BLACK = 1, WHITE = 2 };

    DemoResourceTable();

    bool initialise() override { return true; }
    // Every language is accepted; the texts are English.
    bool setUILanguage(const LanguageCode* code) override;
    bool lookupString(int id, UString& text) const override;
    bool lookupStringResource(int id, UIStringResource& resource) const override;
    int numStringResources() const override;
    bool lookupMenuResource(int, UIMenuResource&) const override { return false; }
    int numMenuResources() const override { return 0; }
    bool lookupDialogResource(int, UIDialogResource&) const override { return false; }
    bool lookupFontResource(int id, const unsigned char*& descriptor) const override;
    int numFontResources() const override;
    bool lookupFontFileData(int id, const unsigned char*& data) const override;
    bool lookupIFrameResource(int, UIIFrameResource&) const override { return false; }
    int numIFrameResources() const override { return 0; }
    // False for an id outside 0 to 275; otherwise the image (type 1, PNG) with its file name.
    bool lookupImageResource(int id, UIImageResource& image) const override;
    int numImageResources() const override { return IMAGE_COUNT; }
    bool lookupPaletteResource(int id, IVRAPaletteResource& palette) const override;
    int numPaletteResources() const override { return 1; }
    const UISystemEnvironmentResource* systemEnvironmentResource() const override { return &m_environment; }

    // The pixel size of a font id, 0 for none.
    static int fontSize(int id);

private:
    IVRAPaletteResource m_palette;
    UISystemEnvironmentResource m_environment;
};

#endif
