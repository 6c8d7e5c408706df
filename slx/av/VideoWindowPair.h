// VideoWindowPair: the part of a source picture that is shown (the input window) and where it
// lands (the output window), and the arithmetic video scaling does with such pairs: composing two
// scalings, clipping to a frame, cropping or boxing by a ratio and mapping a point. Roundings are
// to the nearest integer with halves towards zero.
#ifndef SLX_AV_VIDEOWINDOWPAIR_H
#define SLX_AV_VIDEOWINDOWPAIR_H

#include "slx/av/VideoDisplayTypes.h"
#include "utilities/Ratio.h"

class VideoWindowPair {
public:
    // All zero.
    VideoWindowPair();
    VideoWindowPair(const ZAZ_DisplayWindow& input, const ZAZ_DisplayWindow& output);
    VideoWindowPair(int inX, int inY, int inWidth, int inHeight, int outX, int outY, int outWidth, int outHeight);
    // Both windows at 0,0.
    VideoWindowPair(unsigned inWidth, unsigned inHeight, unsigned outWidth, unsigned outHeight);
    // Per axis of size S (width, height): a ratio above 1 crops the input to S/ratio, centred; below
    // 1 boxes the output into S*ratio, centred; 1 leaves 0 and S on both sides.
    VideoWindowPair(const Ratio& horizontal, const Ratio& vertical, unsigned width, unsigned height);
    // The same crop or box applied inside the given input or output window; the other is kept.
    VideoWindowPair(const Ratio& horizontal, const Ratio& vertical, const ZAZ_DisplayWindow& input, const ZAZ_DisplayWindow& output);

    const ZAZ_DisplayWindow& inputWindow() const { return m_input; }
    const ZAZ_DisplayWindow& outputWindow() const { return m_output; }
    bool isEmpty() const;

    // Stores first followed by second (first's output feeds second's input); either may be *this.
    // An axis whose ranges do not meet, or any zero size, makes the whole pair zero.
    void mergeScalings(const VideoWindowPair& first, const VideoWindowPair& second);
    // Clips the output to (0, 0, width, height), shrinking the input with it.
    void normaliseOutputWindow(unsigned width, unsigned height);
    // Maps a point of the input space to the output space.
    void scalePoint(int* x, int* y) const;

    bool operator==(const VideoWindowPair& o) const;
    bool operator!=(const VideoWindowPair& o) const { return !(*this == o); }

private:
    ZAZ_DisplayWindow m_input;
    ZAZ_DisplayWindow m_output;
};

#endif
