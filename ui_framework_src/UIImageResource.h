// UIImageResource: an image of the UI resource table: id, type (1 PNG, 2 JPEG, 3 offline image,
// 4 compressed offline image, 5 GIF), size, the data (the table's, not owned) and a name.
#ifndef UI_FRAMEWORK_SRC_UIIMAGERESOURCE_H
#define UI_FRAMEWORK_SRC_UIIMAGERESOURCE_H

struct UIImageResource {
    int id = 0;
    int type = 0;
    int width = 0;
    int height = 0;
    const unsigned char* data = nullptr;
    unsigned int length = 0;
    const char* name = "";
};

#endif
