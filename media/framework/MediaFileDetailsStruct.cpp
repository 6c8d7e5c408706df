#include "media/framework/MediaFileDetailsStruct.h"

#include <cstring>
#include <new>

namespace Media {

void clearStreamDetailsFields(ZAZ_MediaPlayerStreamEntry* entry) {
    if (entry == nullptr) return;
    entry->kind = ZAZ_MP_ENTRY_OTHER;
    entry->index = 0;
    std::memset(entry->name, 0, sizeof entry->name);
}

void clearFileDetailsFields(ZAZ_MediaPlayerFileDetails* details) {
    if (details == nullptr) return;
    details->duration = 0;
    std::memset(details->title, 0, sizeof details->title);
    std::memset(details->artist, 0, sizeof details->artist);
    std::memset(details->album, 0, sizeof details->album);
    std::memset(details->genre, 0, sizeof details->genre);
    details->textEncoding = 0;
}

ZAZ_MediaPlayerFileDetails* createFileDetailsStruct(int streams) {
    ZAZ_MediaPlayerFileDetails* details = new (std::nothrow) ZAZ_MediaPlayerFileDetails();
    if (details == nullptr) return nullptr;
    clearFileDetailsFields(details);
    details->streams = nullptr;
    details->streamCount = 0;
    if (streams >= 1 && streams <= 255) {
        details->streams = new (std::nothrow) ZAZ_MediaPlayerStreamEntry[streams];
        if (details->streams != nullptr) {
            details->streamCount = static_cast<uint8_t>(streams);
            for (int i = 0; i < streams; ++i) clearStreamDetailsFields(&details->streams[i]);
        }
    }
    return details;
}

void releaseFileDetailsStruct(ZAZ_MediaPlayerFileDetails* details) {
    if (details == nullptr) return;
    delete[] details->streams;
    delete details;
}

}  // namespace Media
