// SVGContextFactory: makes the one SVG context of the system on first use (the built-in layout
// supplier, an image supplier over the resource table, the palette model and the renderer, with
// the caller's font finder and text-edit helper) and hands the same context to every later
// caller, whose arguments are then ignored. deleteSVGContext deletes the context and what the
// factory made for it; the font finder and the text-edit helper stay with their owner. Made
// during the application's construction; UI thread afterwards.
#ifndef SVG_WIDGETS_SRC_SVGCONTEXTFACTORY_H
#define SVG_WIDGETS_SRC_SVGCONTEXTFACTORY_H

class FontFinder;
class SVGContext;
class TextEditHelper;
class UIFramework;
class UIResourceTable;

class SVGContextFactory {
public:
    static SVGContext& getSVGContext(UIFramework& framework, UIResourceTable* resources, FontFinder* fontFinder, TextEditHelper* textEditHelper, bool extraTextTransparency);
    static void deleteSVGContext();
};

#endif
