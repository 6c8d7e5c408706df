#include "ivra/IVRARect.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("solvane/ivra/IVRARect", false);

}  // namespace

IVRARect::IVRARect(const IVRAPoint& topLeft, int width, int height)
    : m_topLeft(topLeft), m_bottomRight(topLeft.x + width, topLeft.y + height) {}
