// AnyImageClient: the image function's hold on its OSD plane, as the control task sees it: the
// plane's size and colour model, with which it sizes the frame buffers of an image interface.
#ifndef IVRA_ANYIMAGECLIENT_H
#define IVRA_ANYIMAGECLIENT_H

#include "hal/zaze/ColourModel.h"

class AnyImageClient {
public:
    virtual ~AnyImageClient() {}
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual zaze::ColourModel colourModel() const = 0;
};

#endif
