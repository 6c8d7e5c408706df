/*
 * Clips a blit's destination and source together so that they go on matching each other. The
 * destination is cut first and its edge movements are carried to the source; then the source is
 * cut by its own scissors and any further movement is carried back. Both carries use the sizes
 * measured before any cutting, so the ratio stays that of the requested blit.
 */
#include "hal/zaze/Scissors.h"

namespace zaze {

namespace {

// amount x numerator / denominator to the nearest integer, exact halves toward zero.
int scaled(int amount, int numerator, int denominator) {
    if (denominator == 0) return 0;
    // The product is formed in long long because two large ints would overflow an int.
    long long n = static_cast<long long>(amount) * numerator;
    long long d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    bool negative = n < 0;
    long long magnitude = negative ? -n : n;
    long long quotient = magnitude / d;
    long long remainder = magnitude % d;
    // 5 x 1 / 2 leaves quotient 2 and remainder 1, and 2 > 2 fails, so the result is 2; 7 x 1 / 4
    // leaves 1 and 3, and 6 > 4 rounds it up to 2.
    if (2 * remainder > d) ++quotient;
    return static_cast<int>(negative ? -quotient : quotient);
}

// Moves the edges of target by the movement from before to after of the other rectangle's
// edges, scaled by numerator / denominator on each axis when the pair is scaled.
void follow(URect& target, const URect& before, const URect& after, bool isScaled, const USize& numerator,
            const USize& denominator) {
    auto move = [&](int delta, bool horizontal) {
        if (!isScaled) return delta;
        return horizontal ? scaled(delta, numerator.width, denominator.width)
                          : scaled(delta, numerator.height, denominator.height);
    };
    target.left += move(after.left - before.left, true);
    target.right += move(after.right - before.right, true);
    target.top += move(after.top - before.top, false);
    target.bottom += move(after.bottom - before.bottom, false);
}

}  // namespace

URect Scissors::clip(const URect* rect) const {
    if (rect == nullptr) return m_rect;
    URect result = *rect;
    result.IntersectWith(m_rect);
    return result;
}

bool Scissors::clip(URect& destination, const Scissors& sourceScissors, URect& source) const {
    USize destinationSize = destination.Size();
    USize sourceSize = source.Size();
    bool isScaled = destinationSize != sourceSize;
    if (source.IsEmpty()) {
        destination.Empty();
        return false;
    }
    URect before = destination;
    destination.IntersectWith(m_rect);
    if (destination.IsEmpty()) {
        source.Empty();
        return false;
    }
    // With a source of 0 to 50 shown at -10 to 90 and scissors starting at 0, the destination's
    // left edge moves by 10 and the source's by 10 x 50 / 100 = 5.
    if (destination != before) follow(source, before, destination, isScaled, sourceSize, destinationSize);
    URect sourceBefore = source;
    source.IntersectWith(sourceScissors.m_rect);
    if (source.IsEmpty()) {
        destination.Empty();
        return false;
    }
    if (source == sourceBefore) return true;
    follow(destination, sourceBefore, source, isScaled, destinationSize, sourceSize);
    return true;
}

}  // namespace zaze
