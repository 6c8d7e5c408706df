// DCF: a read-only view of one download control file held in memory: the signed text of key
// "=" value lines that describes a software image, followed by a binary trailer of records read
// backwards from the last byte (end of text, signatures). The view owns nothing: the bytes belong
// to the downloaded file and must outlive it.
//
// Every reader stays within the file's bytes. The list readers and the version range search the
// signed text only (never the trailer), and an item longer than the caller's room is not
// applicable. An end-of-text record whose length lies beyond its own position, and a signature
// record without a key-number byte, leave the file without signatures.
#ifndef UPDATE_DCF_H
#define UPDATE_DCF_H

#include <cstddef>

class DCF {
public:
    enum { TAG_END = 19, TAG_NONE = 20, TAG_COUNT = 20 };
    // The room of a list item the callers pass, terminating zero included.
    enum { ITEM_ROOM = 1024 };

    struct TagEntry {
        const char* key;
        int tag;
    };
    // The known keys; the entry after the last has a null key.
    static const TagEntry tags[TAG_COUNT + 1];

    class Signature {
    public:
        explicit Signature(const unsigned char* type = nullptr) : m_type(type) {}
        bool isNull() const { return m_type == nullptr; }
        // The record's size, L + 3 (0 when null).
        unsigned length() const;
        // The key number (255 when null).
        unsigned char keyNo() const;
        // The signature's size, L - 1 (0 when null).
        unsigned signatureLength() const;
        const unsigned char* signatureBody() const;

    private:
        unsigned recordL() const;
        const unsigned char* m_type;
    };

    class const_iterator {
    public:
        const_iterator(const unsigned char* position, const unsigned char* end)
            : m_position(position), m_end(end), m_value(nullptr) {}
        // To the next line that may hold a key.
        const_iterator& operator++();
        // Classifies the current line: a tag of the table, TAG_END for "End", TAG_NONE else.
        int tag();
        // The current line's value (after tag() gave a key's number).
        const unsigned char* data() const { return m_value; }
        const unsigned char* position() const { return m_position; }
        bool operator==(const const_iterator& other) const { return m_position == other.m_position; }
        bool operator!=(const const_iterator& other) const { return m_position != other.m_position; }

    private:
        const unsigned char* m_position;
        const unsigned char* m_end;
        const unsigned char* m_value;
    };

    DCF(const unsigned char* data, unsigned int length);

    // The Target value (not terminated), or null when the file does not begin with "Target=".
    const unsigned char* name() const;
    // The number of the "Version" line (line 2); 0 when there is none.
    unsigned long version() const;
    // The Target value's OUI (at most six hexadecimal digits after its "/"); 0 without Target.
    unsigned long oui() const;
    // Item n of the list into out (ITEM_ROOM bytes), zero-terminated: 1, or 0 when there is no
    // such item, no such key or the item does not fit.
    int customer(int n, char* out) const;
    int country(int n, char* out) const;
    int deviceID(int n, char* out) const;
    // "VersionRangeMin" into min and "VersionRangeMax" into max; true when one was read.
    bool versionRange(unsigned long& min, unsigned long& max) const;

    const unsigned char* body() const { return m_data; }
    unsigned int length() const { return m_length; }
    unsigned int textLength() const { return m_textLength; }

    Signature signature(int n) const;

    const_iterator begin() const { return const_iterator(m_data, m_data + m_textLength); }
    const_iterator end() const { return const_iterator(m_data + m_textLength, m_data + m_textLength); }

    // Reads a number at value: "0x" hexadecimal, else decimal, after leading blanks, within the
    // text. True when a number was read.
    bool readNumber(const unsigned char* value, unsigned long& number) const;

private:
    unsigned computeTextLength() const;
    // The value after key "=" of the first line of the text that begins with key, or null.
    const unsigned char* findValue(const char* key) const;
    int listItem(const char* key, int n, char* out) const;

    const unsigned char* m_data;
    unsigned int m_length;
    unsigned int m_textLength;
};

#endif
