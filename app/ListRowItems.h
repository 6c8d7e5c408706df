// ListRowItems: the parts of a list row placed at the named rectangles of its items layout.
// place/show: a mark of a list row at one of the named rectangles of the row's items layout:
// made there the first time with its image id, moved there afterwards, and shown or hidden as
// the row's state asks. A layout without the rectangle leaves the mark unmade. UI thread only.
#ifndef APP_LISTROWITEMS_H
#define APP_LISTROWITEMS_H

#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGListBoxRow.h"

class ListRowItems {
public:
    static void place(SVGListBoxRow& row, SVGImage& image, const char* rectangle, int imageId, bool shown);
    // Shows or hides a made mark; a mark not made yet takes the state when it is made.
    static void show(SVGImage& image, bool shown);
    static bool shown(const SVGImage& image) { return image.isCreated() && image.isVisible(); }
};

#endif
