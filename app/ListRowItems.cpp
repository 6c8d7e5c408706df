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

void ListRowItems::fitText(SVGBasicListBoxRow& row) {
    const RectangleDescription* text = row.itemRectangles().getRectangle(UString("text"));
    SVGTextBox& box = row.textBox();
    if (text == nullptr || !box.isCreated()) return;
    const IVRARect rowRect = row.getWindowRect();
    const int left = rowRect.topLeft().x, top = rowRect.topLeft().y;
    box.setWindowRect(IVRARect(left + text->rect.topLeft().x, top, left + text->rect.bottomRight().x, top + rowRect.height()));
}
