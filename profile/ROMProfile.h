// A profile read straight from a binary profile image ("EFSL"): a 48-byte header followed by a
// pre-order tree of 20-byte entries, all words little-endian.
//
//   header: 0 magic 0x4C534645 ("EFSL"), 8 total size, 16 name (16 bytes, NUL-terminated),
//           32 addressing flag (0: offsets count from the image's first byte; other: absolute
//           addresses), 48 the root entry
//   entry:  0 name hash, 4 kind (ProfileItemType), 8 count (a section: entries in its whole
//           subtree; a byte value: its length), 12 a number's value or a byte value's offset,
//           16 offset of the entry's name text
//
// Names are found by their hash only. Before an image is used it is checked: sizes, entry counts,
// kinds and (for offset images) every value and name offset must lie inside the image, so a
// truncated or damaged file is refused instead of being read out of bounds.
#ifndef PROFILE_ROMPROFILE_H
#define PROFILE_ROMPROFILE_H

#include "profile/AnyProfile.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

// The image header as laid out in memory (little-endian words).
struct ROMProfileHeader {
    uint32_t magic;
    uint32_t reserved1;
    uint32_t totalSize;
    uint32_t reserved2;
    char name[16];
    uint32_t addressing;
    uint32_t reserved3[3];
};

// One entry of the image (little-endian words).
struct ROMProfileVariant {
    uint32_t hash;
    uint8_t kind;
    uint8_t reserved[3];
    uint32_t count;
    uint32_t value;
    uint32_t nameOffset;
};

static_assert(sizeof(ROMProfileHeader) == 48, "the image header is 48 bytes");
static_assert(sizeof(ROMProfileVariant) == 20, "an image entry is 20 bytes");

class ROMProfile : public AnyProfile {
public:
    enum : uint32_t {
        MAGIC = 0x4C534645,
        HEADER_SIZE = 48,
        ENTRY_SIZE = 20,
        NAME_SIZE = 16,
        SECTION_NAME_SIZE = 256,
        REASON_SIZE = 160
    };

    // An image built in memory whose extent is its header's total size. Absolute addressing is
    // accepted. The image was allocated with malloc and now belongs to the profile.
    ROMProfile(ROMProfileHeader* image, bool copy);
    // An image loaded into a buffer of length bytes (a profile file): it must lie inside the
    // buffer and hold offsets, not absolute addresses. The buffer was allocated with malloc and
    // now belongs to the profile.
    ROMProfile(ROMProfileHeader* image, unsigned long length, bool copy);
    ~ROMProfile() override;

    bool initialize() override;
    const char* getName() override;
    ProfileSection openSection(const char* path) override;
    ProfileSection openSection(ProfileSection parent, const char* path) override;
    const char* sectionName() override;
    bool closeSection(ProfileSection section) override;
    unsigned getDataSize() override;
    unsigned copyData(uint8_t* destination) override;
    AnyProfile* clone() override;
    bool readValue(ProfileSection section, const char* key, uint32_t& out, uint32_t defaultValue) override;
    bool readValue(ProfileSection section, const char* key, void* dst, unsigned dstSize) override;
    unsigned getValueLength(ProfileSection section, const char* key) override;
    bool enumSubSections(ProfileSection section, unsigned index, char* name, unsigned nameSize) override;
    bool enumSubValues(ProfileSection section, unsigned index, char* name, unsigned nameSize,
                       ProfileItemType* kind, unsigned* length) override;

    // Why initialize refused the image; empty after a successful initialize.
    const char* failureReason() const { return m_reason; }

    // The name hash of a NUL-terminated name, and of the first length bytes of a name.
    static uint32_t getUniqueID(const char* name);
    static uint32_t getUniqueID(const char* name, size_t length);

    // The direct child value (any kind but section) or child section of a section entry.
    const ROMProfileVariant* findValue(const ROMProfileVariant* section, const char* name) const;
    const ROMProfileVariant* findSubSection(const ROMProfileVariant* section, const char* name) const;

    // True when the image starts with the magic.
    static bool checkDataIntegrity(const ROMProfileHeader* image);

    // Checks an image of length bytes before use. lengthKnown false: the image is trusted to be as
    // long as its header says. fromFile: absolute addressing is refused. On failure reason
    // receives what is wrong.
    static bool validateImage(const uint8_t* image, unsigned long length, bool lengthKnown, bool fromFile,
                              char* reason, size_t reasonSize);

private:
    ROMProfile(const ROMProfile&) = delete;
    ROMProfile& operator=(const ROMProfile&) = delete;

    const ROMProfileVariant* findChild(const ROMProfileVariant* section, uint32_t hash, bool wantSection) const;
    const uint8_t* address(uint32_t offsetOrAddress) const;

    ROMProfileHeader* m_image;
    ROMProfileHeader* m_working;
    const ROMProfileVariant* m_root;
    const uint8_t* m_offsetBase;
    bool m_copy;
    unsigned long m_length;
    bool m_lengthKnown;
    std::mutex m_sectionNameLock;  // guards m_sectionName only
    char m_sectionName[SECTION_NAME_SIZE];
    char m_reason[REASON_SIZE];
};

#endif
