// MultiLanguageComponent: an ordered list of the audio, subtitle or teletext components being
// presented (PID, language, stream type, audio type) with a capacity fixed once per fill: the
// list is allocated for a count, filled, and reset before it is allocated again.
#ifndef SLX_MULTILANGUAGECOMPONENT_H
#define SLX_MULTILANGUAGECOMPONENT_H

#include "slx/core/Iso13818.h"
#include "slx/core/LanguageCode.h"

class MultiLanguageComponent {
public:
    MultiLanguageComponent();
    MultiLanguageComponent(const MultiLanguageComponent& other);
    MultiLanguageComponent& operator=(const MultiLanguageComponent& other);
    ~MultiLanguageComponent();

    // Allocates count entries (languages "und") when the list has no capacity yet and count is
    // not 0; true when allocated.
    bool allocateComponentData(unsigned count);
    // Appends an entry, or with first puts it at index 0 and moves the former first entry to
    // the end; false when the list is full.
    bool addComponentEntry(unsigned pid, const LanguageCode& language, unsigned streamType, bool first,
                           ISO639LanguageDescriptorAudioType audioType);
    // Frees the entries: no entries, no capacity.
    void resetComponentData();

    unsigned numberOfEntries() const { return m_count; }
    unsigned size() const { return m_capacity; }
    // The fields of entry i (below numberOfEntries()).
    unsigned pid(unsigned i) const { return m_entries[i].pid; }
    const LanguageCode& language(unsigned i) const { return m_entries[i].language; }
    unsigned streamType(unsigned i) const { return m_entries[i].streamType; }
    ISO639LanguageDescriptorAudioType audioDescriptor(unsigned i) const { return m_entries[i].audioType; }

    // Equal when both hold the same entries in order: PID, audio type and language (the stream
    // type is not compared).
    bool operator==(const MultiLanguageComponent& other) const;
    bool operator!=(const MultiLanguageComponent& other) const { return !(*this == other); }

private:
    struct Entry {
        Entry() : pid(0), streamType(0), audioType(ISO639_AUDIO_UNDEFINED) {}
        unsigned pid;
        LanguageCode language;
        unsigned streamType;
        ISO639LanguageDescriptorAudioType audioType;
    };

    void copyFrom(const MultiLanguageComponent& other);

    unsigned m_count;
    unsigned m_capacity;
    Entry* m_entries;
};

#endif
