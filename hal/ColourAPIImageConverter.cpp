#include "hal/ColourAPIImageConverter.h"

namespace hal {

bool ColourAPIImageConverter::convertRows(const AnyImage& source, AnyMutableImage& target) const {
    // Conversions between the two direct-colour models do not report it: the source's stands.
    bool transparency = source.isTransparent();
    m_colourAPI.colourConvertRegion(target.writePixels(0, 0), source.getPixels(0, 0), source.width(), source.height(),
                                    source.rowlen(), target.rowlen(), source.colourModel(), source.palette(), &transparency);
    return transparency;
}

int ColourAPIImageConverter::convert(AnyMutableImage& image) {
    if (!image.isValid()) return error(InvalidSource);
    const zaze::ColourModel& screen = m_colourAPI.colourModel();
    if (image.colourModel() == zaze::ColourModel::CLUT8 && screen == zaze::ColourModel::CLUT8) {
        image.setTransparent(convertRows(image, image));
        image.usePalette(m_colourAPI.palette());
        return Done;
    }
    if (image.colourModel() == screen && screen.directColour()) return Done;
    return error(NotSupported);
}

int ColourAPIImageConverter::convert(const AnyImage& source, AnyMutableImage& target) {
    if (!source.isValid()) return error(InvalidSource);
    const zaze::ColourModel& screen = m_colourAPI.colourModel();
    if (source.colourModel() != screen && &source == &target) return error(NotSupported);
    if (&source == &target) return convert(target);
    target.destroy();
    if (!target.create(source.width(), source.height(), source.horizontalResDpm(), source.verticalResDpm(), screen,
                       source.isTransparent()))
        return error(TargetNotCreated);
    bool transparency = convertRows(source, target);
    if (source.colourModel() == screen && screen.directColour()) return Done;
    target.setTransparent(transparency);
    target.usePalette(m_colourAPI.palette());
    return Done;
}

}  // namespace hal
