// SVGContext: the services every SVG window and widget draws with: the layout supplier, the
// renderer, the palette model, the image supplier, the font finder and the text-edit helper. It
// owns none of them.
#ifndef SVG_WIDGETS_SRC_SVGCONTEXT_H
#define SVG_WIDGETS_SRC_SVGCONTEXT_H

class FontFinder;
class ImageSupplier;
class PaletteModel;
class SVGRenderer;
class SVGSupplier;
class TextEditHelper;

class SVGContext {
public:
    SVGContext(SVGSupplier* supplier, SVGRenderer* renderer, PaletteModel* palette, ImageSupplier* images, FontFinder* fonts, TextEditHelper* textEdit)
        : m_supplier(supplier), m_renderer(renderer), m_palette(palette), m_images(images), m_fonts(fonts), m_textEdit(textEdit) {}

    SVGSupplier* getSVGSupplier() const { return m_supplier; }
    SVGRenderer* getSVGRenderer() const { return m_renderer; }
    PaletteModel* getPaletteModel() const { return m_palette; }
    ImageSupplier* getImageSupplier() const { return m_images; }
    FontFinder* getFontFinder() const { return m_fonts; }
    TextEditHelper* getTextEditHelper() const { return m_textEdit; }

private:
    SVGSupplier* m_supplier;
    SVGRenderer* m_renderer;
    PaletteModel* m_palette;
    ImageSupplier* m_images;
    FontFinder* m_fonts;
    TextEditHelper* m_textEdit;
};

#endif
