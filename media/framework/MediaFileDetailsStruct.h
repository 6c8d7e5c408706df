// The file-details records that parsers reporting details fill (the porting layer's
// ZAZ_MediaPlayerFileDetails).
#ifndef MEDIA_FRAMEWORK_MEDIAFILEDETAILSSTRUCT_H
#define MEDIA_FRAMEWORK_MEDIAFILEDETAILSSTRUCT_H

#include "porting/media/zaz_media_player.h"

namespace Media {

// An empty record with room for 1 to 255 stream entries, each of kind 6 and empty; no stream list
// for any other count. Null when out of memory.
ZAZ_MediaPlayerFileDetails* createFileDetailsStruct(int streams);
void releaseFileDetailsStruct(ZAZ_MediaPlayerFileDetails* details);
void clearFileDetailsFields(ZAZ_MediaPlayerFileDetails* details);
void clearStreamDetailsFields(ZAZ_MediaPlayerStreamEntry* entry);

}  // namespace Media

#endif
