#include "ivra/publishers/MediaFileDetails.h"

void MediaFileDetails::copyTextsAndDuration(const MediaFileDetails& other) {
    for (int i = 0; i < TEXTS; ++i) m_texts[i] = other.m_texts[i];
    m_duration = other.m_duration;
}

void MediaFileDetails::clearTextsAndDuration() {
    for (int i = 0; i < TEXTS; ++i) m_texts[i] = UString();
    m_duration = 0;
}
