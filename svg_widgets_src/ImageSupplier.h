// ImageSupplier: the image resources the layouts and widgets draw, by id or by name.
#ifndef SVG_WIDGETS_SRC_IMAGESUPPLIER_H
#define SVG_WIDGETS_SRC_IMAGESUPPLIER_H

#include "ui_framework_src/UIImageResource.h"

class UIResourceTable;
class UString;

class ImageSupplier {
public:
    virtual ~ImageSupplier() {}
    virtual bool getImageResource(int id, UIImageResource& image) = 0;
    // The image id of a name, or -1.
    virtual int getImageId(char* name) = 0;
    virtual bool getImageResource(const UString& name, UIImageResource& image) = 0;
    virtual void setResourceTable(UIResourceTable* table) = 0;
};

#endif
