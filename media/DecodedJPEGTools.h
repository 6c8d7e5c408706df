// DecodedJPEGTools: the pixel work on decoded pictures: copying, quarter turns, cutting out a
// region, bilinear resampling, and the size a picture takes when fitted into an area.
// Every operation stays inside the destination's buffer and answers false when it would not.
#ifndef MEDIA_DECODEDJPEGTOOLS_H
#define MEDIA_DECODEDJPEGTOOLS_H

#include "media/DecodedJPEG.h"
#include "utilities/Ratio.h"

enum JPEGRotation { JPEG_ROTATE_CLOCKWISE = 0, JPEG_ROTATE_ANTICLOCKWISE = 1 };

namespace DecodedJPEGTools {

bool copy(const DecodedJPEG& source, DecodedJPEG& destination);
bool rotate(const DecodedJPEG& source, DecodedJPEG& destination, JPEGRotation rotation);
// The region x, y, width, height of the source (kept inside it) into the destination.
bool crop(const DecodedJPEG& source, DecodedJPEG& destination, unsigned x, unsigned y, unsigned width, unsigned height);
// The source resampled bilinearly to width x height (a plain copy at the source's own size).
bool resizeJpeg(const DecodedJPEG& source, DecodedJPEG& destination, unsigned width, unsigned height);
// The size of a picture of sourceWidth x sourceHeight and pixel aspect sourceAspect fitted inside
// (fill false) or over (fill true) a target of the target aspect; halves round towards zero.
void scaledSize(unsigned sourceWidth, unsigned sourceHeight, const Ratio& sourceAspect, unsigned targetWidth, unsigned targetHeight,
                const Ratio& targetAspect, bool fill, unsigned& width, unsigned& height);

}  // namespace DecodedJPEGTools

#endif
