// hal::AnyFactory: the graphics factory of one display client: the maker of its renderer, draw
// contexts and surfaces, and the owner of the colour API of its colour model. Whatever it creates
// belongs to the caller and stays valid only while the factory exists. (Images and fonts come with
// the image and text parts of the graphics layer.)
#ifndef HAL_ANYFACTORY_H
#define HAL_ANYFACTORY_H

#include "hal/AnyBlit.h"
#include "hal/AnyColourAPI.h"
#include "hal/AnyDrawContext.h"
#include "hal/AnyRenderer.h"
#include "hal/AnySurface.h"

namespace hal {

class AnyFactory {
public:
    virtual AnyRenderer* createRenderer(const char* name, AnyDrawContext& context) = 0;
    virtual AnyDrawContext* createOnScreenDrawContext(AnyBlit& blit, bool pixelBlending) = 0;
    virtual AnyDrawContext* createOffScreenDrawContext(int width, int height) = 0;
    virtual AnySurface* createSurface(AnyRenderer& renderer, int x, int y, int width, int height) = 0;
    virtual AnySurface* createVideoSurface(AnyRenderer& renderer, int x, int y, int width, int height) = 0;
    virtual const AnyColourAPI* getColourAPI() const = 0;
    virtual ~AnyFactory() {}
};

}  // namespace hal

#endif
