/*
 * Creates a row's mark on first use and afterwards only moves it, ignoring a later image id, and
 * changes its visibility only when that differs.
 */
#include "app/ListRowItems.h"

void ListRowItems::place(SVGListBoxRow& row, SVGImage& image, const char* rectangle, int imageId, bool shown) {
    const RectangleDescription* place = row.itemRectangles().getRectangle(UString(rectangle));
    if (place == nullptr) return;
    if (!image.isCreated()) {
        image.create(imageId, place->rect, &row);
    } else {
        image.setWindowRect(place->rect);
    }
    show(image, shown);
}

void ListRowItems::show(SVGImage& image, bool shown) {
    if (image.isCreated() && image.isVisible() != shown) image.setVisible(shown);
}

