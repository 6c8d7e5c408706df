// UIResourceTable: the UI application's table of strings, images, palettes, fonts and other
// resources, looked up by id. Lookups fill their out-argument and return true, or return false for
// an id the table does not hold.
#ifndef UI_FRAMEWORK_SRC_UIRESOURCETABLE_H
#define UI_FRAMEWORK_SRC_UIRESOURCETABLE_H

#include "ivra/IVRAPaletteResource.h"
#include "slx/core/LanguageCode.h"
#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UIResourceRecords.h"
#include "utilities/UString.h"

class UIResourceTable {
public:
    virtual bool initialise() = 0;
    virtual bool setUILanguage(const LanguageCode* code) = 0;
    virtual bool lookupString(int id, UString& text) const = 0;
    virtual bool lookupStringResource(int id, UIStringResource& resource) const = 0;
    virtual int numStringResources() const = 0;
    virtual bool lookupMenuResource(int id, UIMenuResource& resource) const = 0;
    virtual int numMenuResources() const = 0;
    virtual bool lookupDialogResource(int id, UIDialogResource& resource) const = 0;
    // The font descriptor of the font resource.
    virtual bool lookupFontResource(int id, const unsigned char*& descriptor) const = 0;
    virtual int numFontResources() const = 0;
    // A font file: its length as a big-endian 32-bit number, then the file.
    virtual bool lookupFontFileData(int id, const unsigned char*& data) const = 0;
    virtual bool lookupIFrameResource(int id, UIIFrameResource& resource) const = 0;
    virtual int numIFrameResources() const = 0;
    virtual bool lookupImageResource(int id, UIImageResource& resource) const = 0;
    virtual int numImageResources() const = 0;
    virtual bool lookupPaletteResource(int id, IVRAPaletteResource& resource) const = 0;
    virtual int numPaletteResources() const = 0;
    virtual const UISystemEnvironmentResource* systemEnvironmentResource() const = 0;
    virtual ~UIResourceTable() {}
};

#endif
