/*
 * Keeps four pictures and moves pixels between them. A decode fills the decoded picture and copies
 * it to the displayed one and the zoom base; turning and fitting work from the decoded picture,
 * while zooming cuts a region of the base into the work picture and scales it into the displayed
 * one. zoom() sets the view size and region that moveZoom() then shifts, so moves are refused
 * until a zoom has succeeded in setting them. Nothing here locks.
 */
#include "media/JPEGWrapper.h"

#include <algorithm>

JPEGWrapper::JPEGWrapper()
    : m_viewWidth(0),
      m_viewHeight(0),
      m_aspect(1, 1),
      m_denominator(1),
      m_xSteps(0),
      m_ySteps(0),
      m_regionX(0),
      m_regionY(0),
      m_regionWidth(0),
      m_regionHeight(0) {}

bool JPEGWrapper::setBuffers(uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base, unsigned bufferSize) {
    return m_decoded.initialise(decoded, bufferSize) && m_displayed.initialise(displayed, bufferSize) && m_work.initialise(work, bufferSize) &&
           m_base.initialise(base, bufferSize);
}

bool JPEGWrapper::afterDecode(int result) {
    if (result != JPEGDecoder::DECODED) return false;
    m_aspect = Ratio(1, 1);
    DecodedJPEGTools::copy(m_decoded, m_displayed);
    DecodedJPEGTools::copy(m_displayed, m_base);
    m_xSteps = m_ySteps = 0;
    // A view size of zero means that no zoom is active.
    m_viewWidth = m_viewHeight = 0;
    return true;
}

int JPEGWrapper::readAndDecode(const char* path, uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base, unsigned bufferSize,
                               const USize& area) {
    if (!setBuffers(decoded, displayed, work, base, bufferSize)) return JPEGDecoder::FAILED;
    unsigned denominator = 1;
    int result = m_decoder.readAndDecode(path, m_decoded, bufferSize, area, denominator);
    // resizeToFit() needs this scale to work back to the picture's size in the file.
    if (afterDecode(result)) m_denominator = denominator;
    return result;
}

int JPEGWrapper::readAndDecodeMemory(const unsigned char* bytes, unsigned length, uint32_t* decoded, uint32_t* displayed, uint32_t* work,
                                     uint32_t* base, unsigned bufferSize, const USize& area) {
    if (!setBuffers(decoded, displayed, work, base, bufferSize)) return JPEGDecoder::FAILED;
    int result = m_decoder.readAndDecodeMemory(bytes, length, m_decoded, bufferSize, area);
    afterDecode(result);
    return result;
}

bool JPEGWrapper::rotate(JPEGRotation rotation, bool keepZoomBase) {
    if (m_decoded.pixels == nullptr || m_decoded.width == 0) return false;
    if (!DecodedJPEGTools::rotate(m_decoded, m_displayed, rotation)) return false;
    // The turned picture becomes the decoded one, so turns add up: two clockwise turns give a half
    // turn. Any fit or zoom in the displayed picture is replaced.
    DecodedJPEGTools::copy(m_displayed, m_decoded);
    m_aspect = m_aspect.reciprocal();
    if (keepZoomBase) DecodedJPEGTools::copy(m_displayed, m_base);
    return true;
}

int JPEGWrapper::resizeToFit(unsigned width, unsigned height, const Ratio& planeAspect, bool, bool keepZoomBase) {
    if (m_decoded.pixels == nullptr || m_decoded.width == 0) return -1;
    // Compares the size before libjpeg's downscaling. A 500x375 picture decoded at 1/8 counts as
    // 4000x3000, so it is fitted to a 1280x720 area although its pixels would already fit.
    if (uint64_t(width) >= uint64_t(m_decoded.width) * m_denominator && uint64_t(height) >= uint64_t(m_decoded.height) * m_denominator) return 1;
    unsigned w = 0, h = 0;
    DecodedJPEGTools::scaledSize(m_decoded.width, m_decoded.height, Ratio(1, 1), width, height, planeAspect, false, w, h);
    if (w == 0 || h == 0 || !DecodedJPEGTools::resizeJpeg(m_decoded, m_displayed, w, h)) return -1;
    if (keepZoomBase) DecodedJPEGTools::copy(m_displayed, m_base);
    return 0;
}

bool JPEGWrapper::showRegion() {
    // No pixel outside the zoom base is read.
    m_regionWidth = std::min(m_regionWidth, m_base.width);
    m_regionHeight = std::min(m_regionHeight, m_base.height);
    if (m_regionWidth == 0 || m_regionHeight == 0 || m_viewWidth == 0 || m_viewHeight == 0) return false;
    if (!DecodedJPEGTools::crop(m_base, m_work, m_regionX, m_regionY, m_regionWidth, m_regionHeight)) return false;
    return DecodedJPEGTools::resizeJpeg(m_work, m_displayed, m_viewWidth, m_viewHeight);
}

bool JPEGWrapper::zoom(unsigned factor, unsigned w, unsigned h) {
    unsigned W = m_base.width, H = m_base.height;
    if (m_base.pixels == nullptr || W == 0 || H == 0 || factor == 0 || w == 0 || h == 0) return false;
    uint64_t aW = uint64_t(factor) * W, aH = uint64_t(factor) * H;
    uint64_t viewW, viewH, regionW, regionH;
    // The enlarged picture is no wider than the area, so its full width shows and only the height
    // may be cut. A 300x500 base at factor 2 in 1280x720 gives a 600x720 view of a 300x360 region.
    if (w >= aW) {
        viewW = aW;
        regionW = W;
        if (h < aH) {
            viewH = h;
            regionH = uint64_t(h) * W / aW;
        } else {
            viewH = aH;
            regionH = H;
        }
    } else if (h < aH) {
        viewW = w;
        viewH = h;
        regionW = W / factor;
        regionH = H / factor;
        // Both sides are cut, so the region is widened in one direction to the view's shape. A
        // 1000x500 base at factor 2 in 1280x720 starts with 500x250; the height grows to 720 * 500
        // / 1280 = 281.
        if (uint64_t(w) * regionH < uint64_t(h) * regionW) regionH = uint64_t(h) * regionW / w;
        else regionW = uint64_t(w) * regionH / h;
    } else {
        viewW = w;
        viewH = aH;
        regionW = uint64_t(w) * H / aH;
        regionH = H;
    }
    // The view never exceeds the buffers.
    if (!m_displayed.fits(viewW, viewH)) return false;
    // The integer divisions can give 0 at a large factor, and the widening can pass the base's
    // edge; both are corrected here.
    regionW = std::min<uint64_t>(std::max<uint64_t>(regionW, 1), W);
    regionH = std::min<uint64_t>(std::max<uint64_t>(regionH, 1), H);
    auto place = [](int steps, unsigned size, uint64_t region) {
        // Centres the region, then shifts it by a tenth of the base per counted move, so the place
        // survives a change of factor. With size 1000 and region 500, one step gives 350; three
        // give 550, held to 500.
        int64_t at = int64_t(steps) * int64_t(size / 10) + (int64_t(size) - int64_t(region)) / 2;
        return unsigned(std::max<int64_t>(0, std::min<int64_t>(at, int64_t(size) - int64_t(region))));
    };
    // Stored only after the size check, so a view that is too large leaves the previous zoom in
    // place.
    m_viewWidth = unsigned(viewW);
    m_viewHeight = unsigned(viewH);
    m_regionWidth = unsigned(regionW);
    m_regionHeight = unsigned(regionH);
    m_regionX = place(m_xSteps, W, regionW);
    m_regionY = place(m_ySteps, H, regionH);
    return showRegion();
}

bool JPEGWrapper::moveZoom(ZoomMoveType move) {
    unsigned W = m_base.width, H = m_base.height;
    if (m_viewWidth == 0 || m_viewHeight == 0 || W == 0 || H == 0) return false;
    unsigned x = m_regionX, y = m_regionY;
    switch (move) {
    // The values are unsigned, so the comparison comes before the subtraction; otherwise a move
    // near the edge would wrap to a huge position.
    case ZOOM_MOVE_UP: y = m_regionY >= H / 10 ? m_regionY - H / 10 : 0; break;
    case ZOOM_MOVE_DOWN: y = std::min(m_regionY + H / 10, H - m_regionHeight); break;
    case ZOOM_MOVE_LEFT: x = m_regionX >= W / 10 ? m_regionX - W / 10 : 0; break;
    case ZOOM_MOVE_RIGHT: x = std::min(m_regionX + W / 10, W - m_regionWidth); break;
    default: return false;
    }
    // A move against the edge changes nothing and is not counted, so useless steps do not pile up
    // for the next zoom. A base side under 10 pixels has a step of 0 and never moves.
    if (x == m_regionX && y == m_regionY) return false;
    m_regionX = x;
    m_regionY = y;
    switch (move) {
    case ZOOM_MOVE_UP: --m_ySteps; break;
    case ZOOM_MOVE_DOWN: ++m_ySteps; break;
    case ZOOM_MOVE_LEFT: --m_xSteps; break;
    default: ++m_xSteps; break;
    }
    return showRegion();
}

void JPEGWrapper::resetZoom() {
    DecodedJPEGTools::copy(m_decoded, m_displayed);
    if (m_xSteps != 0 || m_ySteps != 0) {
        DecodedJPEGTools::copy(m_displayed, m_base);
        m_xSteps = m_ySteps = 0;
    }
    // From here moveZoom() refuses until the next zoom().
    m_viewWidth = m_viewHeight = 0;
}
