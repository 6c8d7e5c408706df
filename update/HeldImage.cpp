#include "update/HeldImage.h"

bool HeldImage::keepIfHigher(const CountedPointerOfBurner& image) {
    if (image.isNull()) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_image.isNull() && image->version() <= m_image->version()) return false;
    m_image = image;
    return true;
}

CountedPointerOfBurner HeldImage::take() {
    std::lock_guard<std::mutex> guard(m_lock);
    CountedPointerOfBurner image = m_image;
    m_image.reset();
    return image;
}

void HeldImage::reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_image.reset();
}

bool HeldImage::held() {
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_image.isNull();
}

bool HeldImage::version(unsigned long& version) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_image.isNull()) return false;
    version = m_image->version();
    return true;
}

void HeldImage::describe(const CountedPointerOfBurner& image, DIRU_ZephrinDcfInfo* info) {
    if (image.isNull() || info == nullptr) return;
    info->codeSize = image->GetCodeSize();
    info->version = image->version();
}
