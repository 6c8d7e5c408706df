/*
 * Builds five objects on the first call and keeps them in file-level pointers, so creation and
 * deletion work on the same shared state. There is no locking, and a reference handed out must not
 * be used after deleteSVGContext.
 */
#include "svg_widgets_src/SVGContextFactory.h"

#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"

namespace {
SVGContext* sContext = nullptr;
BinSVGSupplier* sSupplier = nullptr;
ResourceTableImageSupplier* sImages = nullptr;
StaticUIFrameworkPaletteModel* sPalette = nullptr;
BinSVGRenderer* sRenderer = nullptr;
}  // namespace

SVGContext& SVGContextFactory::getSVGContext(UIFramework& framework, UIResourceTable* resources, FontFinder* fontFinder, TextEditHelper* textEditHelper, bool extraTextTransparency) {
    if (sContext == nullptr) {
        sSupplier = new BinSVGSupplier;
        sImages = new ResourceTableImageSupplier(resources);
        sPalette = new StaticUIFrameworkPaletteModel(framework, extraTextTransparency);
        sRenderer = new BinSVGRenderer(*sImages);
        sContext = new SVGContext(sSupplier, sRenderer, sPalette, sImages, fontFinder, textEditHelper);
    }
    return *sContext;
}

// The context goes first because it was given pointers to the others, and the renderer goes before
// sImages, which it was built on. Clearing the pointers lets a later getSVGContext build a new
// set.
void SVGContextFactory::deleteSVGContext() {
    delete sContext;
    sContext = nullptr;
    delete sRenderer;
    sRenderer = nullptr;
    delete sPalette;
    sPalette = nullptr;
    delete sSupplier;
    sSupplier = nullptr;
    delete sImages;
    sImages = nullptr;
}
