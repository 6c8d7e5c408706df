/*
 * Treats a pair of windows as a linear mapping from input to output and combines such mappings.
 * mergeScalings is the core: it handles each axis separately, keeps only the part visible through
 * both mappings, and normaliseOutputWindow reuses it for clipping. Sums and products are formed in
 * 64 bits and narrowed to int for rounding and storage. A pair of all zeros means nothing is
 * visible, and merging it with any other pair gives it again.
 */
#include "slx/av/VideoWindowPair.h"

#include <algorithm>

namespace {

ZAZ_DisplayWindow window(int64_t x, int64_t y, int64_t w, int64_t h) {
    ZAZ_DisplayWindow r;
    r.x = static_cast<int>(x);
    r.y = static_cast<int>(y);
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    return r;
}

// value / divisor to the nearest integer, halves towards zero (the sizes involved fit an int).
int64_t round(int64_t value, int64_t divisor) { return Ratio(static_cast<int>(value), static_cast<int>(divisor)).roundWithHalvesRoundingToZero(); }

// One axis of a composition: first maps [a, a+b) onto [c, c+d), second [e, e+f) onto [g, g+h).
// False when the axis is empty.
bool mergeAxis(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, int64_t h, int64_t out[4]) {
    // Finds the overlap of the first output with the second input, then carries it back through
    // the first mapping and on through the second. With 0-100 onto 0-200, then 50-150 onto 0-100,
    // the overlap is 50-150, so input 25-75 lands on 0-100.
    int64_t lo = std::max(c, e);
    int64_t len = std::min(c + d, e + f) - lo;
    // Ranges that merely touch count as empty, and zero sizes must be rejected here because d and
    // f are divisors below.
    if (len < 1 || b == 0 || d == 0 || f == 0 || h == 0) return false;
    out[0] = a + round((lo - c) * b, d);
    out[1] = round(len * b, d);
    out[2] = g + round((lo - e) * h, f);
    out[3] = round(len * h, f);
    return true;
}

// One axis of the ratio construction over a range starting at start, of size s: crops (true) or
// boxes into *offset and *size.
void ratioAxis(const Ratio& r, int64_t s, int64_t* offset, int64_t* size) {
    // The offset is half of the removed part, to the nearest integer with halves rounded down. A
    // ratio of 8/7 over 720 removes 90, giving offset 45 and size 630.
    int64_t n = r.numerator(), d = r.denominator();
    if (n > d) {
        *offset = ((n - d) * s + n - 1) / (2 * n);
        *size = round(s * d, n);
    } else if (n < d) {
        *offset = ((d - n) * s + d - 1) / (2 * d);
        *size = round(s * n, d);
    } else {
        *offset = 0;
        *size = s;
    }
}

}  // namespace

VideoWindowPair::VideoWindowPair() : m_input(window(0, 0, 0, 0)), m_output(window(0, 0, 0, 0)) {}

VideoWindowPair::VideoWindowPair(const ZAZ_DisplayWindow& input, const ZAZ_DisplayWindow& output) : m_input(input), m_output(output) {}

VideoWindowPair::VideoWindowPair(int inX, int inY, int inWidth, int inHeight, int outX, int outY, int outWidth, int outHeight)
    : m_input(window(inX, inY, inWidth, inHeight)), m_output(window(outX, outY, outWidth, outHeight)) {}

VideoWindowPair::VideoWindowPair(unsigned inWidth, unsigned inHeight, unsigned outWidth, unsigned outHeight)
    : m_input(window(0, 0, inWidth, inHeight)), m_output(window(0, 0, outWidth, outHeight)) {}

VideoWindowPair::VideoWindowPair(const Ratio& horizontal, const Ratio& vertical, unsigned width, unsigned height)
    : VideoWindowPair(horizontal, vertical, window(0, 0, width, height), window(0, 0, width, height)) {}

VideoWindowPair::VideoWindowPair(const Ratio& horizontal, const Ratio& vertical, const ZAZ_DisplayWindow& input,
                                 const ZAZ_DisplayWindow& output)
    : m_input(input), m_output(output) {
    int64_t offset, size;
    // Each axis changes one window only: above 1 the input is cropped, below 1 the output is
    // boxed, and at 1 both stay. Vertical 4/3 reads 432 of 576 rows from row 72; horizontal 3/4
    // fills 540 of 720 columns from column 90.
    if (horizontal.numerator() > horizontal.denominator()) {
        ratioAxis(horizontal, input.width, &offset, &size);
        m_input.x = static_cast<int>(input.x + offset);
        m_input.width = static_cast<int>(size);
    } else if (horizontal.numerator() < horizontal.denominator()) {
        ratioAxis(horizontal, output.width, &offset, &size);
        m_output.x = static_cast<int>(output.x + offset);
        m_output.width = static_cast<int>(size);
    }
    if (vertical.numerator() > vertical.denominator()) {
        ratioAxis(vertical, input.height, &offset, &size);
        m_input.y = static_cast<int>(input.y + offset);
        m_input.height = static_cast<int>(size);
    } else if (vertical.numerator() < vertical.denominator()) {
        ratioAxis(vertical, output.height, &offset, &size);
        m_output.y = static_cast<int>(output.y + offset);
        m_output.height = static_cast<int>(size);
    }
}

bool VideoWindowPair::isEmpty() const { return *this == VideoWindowPair(); }

void VideoWindowPair::mergeScalings(const VideoWindowPair& first, const VideoWindowPair& second) {
    // Either argument may be this very object, as in normaliseOutputWindow. The references would
    // then see changes, so no member is written until both axes are computed.
    const ZAZ_DisplayWindow& ai = first.m_input;
    const ZAZ_DisplayWindow& ao = first.m_output;
    const ZAZ_DisplayWindow& bi = second.m_input;
    const ZAZ_DisplayWindow& bo = second.m_output;
    int64_t x[4], y[4];
    bool ok = mergeAxis(ai.x, ai.width, ao.x, ao.width, bi.x, bi.width, bo.x, bo.width, x) &&
              mergeAxis(ai.y, ai.height, ao.y, ao.height, bi.y, bi.height, bo.y, bo.height, y);
    // Rounding can shrink a thin overlap to zero: one output column that stands for 100/720 of an
    // input column rounds to none, and the whole pair becomes empty.
    if (!ok || x[1] == 0 || x[3] == 0 || y[1] == 0 || y[3] == 0) {
        *this = VideoWindowPair();
        return;
    }
    m_input = window(x[0], y[0], x[1], y[1]);
    m_output = window(x[2], y[2], x[3], y[3]);
}

void VideoWindowPair::normaliseOutputWindow(unsigned width, unsigned height) {
    // Merging with a one-to-one screen clips the output and trims the input in proportion. A
    // 720-wide picture placed at -72 keeps input columns 72 to 720, shown from 0.
    mergeScalings(*this, VideoWindowPair(width, height, width, height));
}

void VideoWindowPair::scalePoint(int* x, int* y) const {
    // A null pointer or an empty input axis leaves that coordinate alone. Points outside the input
    // window are not clipped but follow the same line beyond the output window.
    if (x != nullptr && m_input.width != 0) *x = static_cast<int>(m_output.x + round(static_cast<int64_t>(*x - m_input.x) * m_output.width, m_input.width));
    if (y != nullptr && m_input.height != 0) *y = static_cast<int>(m_output.y + round(static_cast<int64_t>(*y - m_input.y) * m_output.height, m_input.height));
}

bool VideoWindowPair::operator==(const VideoWindowPair& o) const { return sameWindow(m_input, o.m_input) && sameWindow(m_output, o.m_output); }
