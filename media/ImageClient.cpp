#include "media/ImageClient.h"

#include "slx/av/DisplayWindowPair.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/imageclient", false);

}  // namespace

ImageClient::ImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd)
    : m_arbitrator(arbitrator), m_access(access), m_osd(osd), m_proxy(nullptr), m_width(0), m_height(0) {
    unsigned width = 0, height = 0;
    zaze::ColourModel model = zaze::ColourModel::ARGB8888;
    if (osd.getScreenResolution(&width, &height, &model)) {
        m_width = int(width);
        m_height = int(height);
    } else {
        m_width = int(osd.width());
        m_height = int(osd.height());
    }
}

ImageClient::~ImageClient() {
    {
        SolvaneResourceLock hold(m_access);
        delete m_proxy;
        m_proxy = nullptr;
    }
    m_arbitrator.deregisterResourceClient(*this);
}

bool ImageClient::requestOSD() {
    if (m_proxy != nullptr) return true;
    SolvaneResourceLock hold(m_access);
    m_proxy = OSDProxy::makeProxy(*this, m_osd);
    if (m_proxy == nullptr) return false;
    m_proxy->setOSDPosition(DisplayWindowPair(unsigned(m_width), unsigned(m_height), unsigned(m_width), unsigned(m_height)));
    m_arbitrator.processRequests(*this);
    trace_output(&s_tracer, 3, 1, 0, trace_string("OSD requested (%dx%d)\n", m_width, m_height));
    return true;
}

void ImageClient::releaseOSD() {
    SolvaneResourceLock hold(m_access);
    delete m_proxy;
    m_proxy = nullptr;
    m_arbitrator.processRequests(*this);
}

bool ImageClient::blit(int x, int y, int width, int height, int bufferWidth, int bufferHeight, const unsigned char* pixels, int, int) {
    if (m_proxy == nullptr || pixels == nullptr) return false;
    // The part of the picture inside the plane.
    int sourceX = 0, sourceY = 0;
    if (x < 0) {
        sourceX = -x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sourceY = -y;
        height += y;
        y = 0;
    }
    if (x + width > m_width) width = m_width - x;
    if (y + height > m_height) height = m_height - y;
    if (width <= 0 || height <= 0) return true;
    m_proxy->blit(x, y, width, height, bufferWidth, bufferHeight, pixels, sourceX, sourceY);
    return true;
}

bool ImageClient::clear(int x, int y, int width, int height) {
    if (m_proxy == nullptr) return false;
    m_proxy->clear(zaze::ColourData(0), x, y, width, height);
    return true;
}

bool ImageClient::clear() {
    if (m_proxy == nullptr) return false;
    m_proxy->clear(zaze::ColourData(0), nullptr);
    return true;
}
