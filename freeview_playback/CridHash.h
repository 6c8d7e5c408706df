// CridHash: the 32-bit hash that keys the CRID location tables. Over the NUL-terminated text,
// each byte taken as a signed 8-bit value with A-Z folded to a-z: h = h x 65599 + byte, with
// 32-bit wrap-around, starting from the seed; the result is |h| (the most negative value stays).
// The hash of a programme or series CRID is cridHash(path, cridHash(authority, 0)), so letter
// case does not matter. The hash only picks a bucket: entries are told apart by their
// case-folded texts (crids::sameFolded), since among tens of thousands of CRIDs two collide.
#ifndef FREEVIEW_PLAYBACK_CRIDHASH_H
#define FREEVIEW_PLAYBACK_CRIDHASH_H

int cridHash(const char* text, int seed);

namespace crids {

// The bucket of a key among count buckets: |key| mod count (the most negative key included).
unsigned bucketOf(int key, unsigned count);
// The texts are equal once A-Z are folded to a-z (the folding of the hash). The second is
// compared up to its terminating NUL, or to `length` bytes when that is given.
bool sameFolded(const char* a, const char* b);
bool sameFolded(const char* a, const char* b, unsigned length);

}  // namespace crids

#endif
