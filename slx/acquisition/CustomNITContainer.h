// CustomNITContainer: NIT sections supplied from outside the broadcast, whole sections laid end
// to end (each section_length + 3 bytes), which the NIT hub takes in place of the broadcast
// NITs. The container owns its bytes.
#ifndef SLX_CUSTOMNITCONTAINER_H
#define SLX_CUSTOMNITCONTAINER_H

class CustomNITContainer {
public:
    // Asks for nothing: the hub keeps the broadcast NITs.
    CustomNITContainer() : m_useCustomNIT(false), m_length(0), m_sections(nullptr) {}
    // Takes ownership of the array (new[]) of length bytes.
    CustomNITContainer(unsigned length, unsigned char* sections) : m_useCustomNIT(true), m_length(length), m_sections(sections) {}
    ~CustomNITContainer() { delete[] m_sections; }

    // A new container over a copy of length bytes of source; an empty one for a null source;
    // null when the copy cannot be allocated.
    static CustomNITContainer* builder(unsigned length, const unsigned char* source);

    bool useCustomNIT() const { return m_useCustomNIT; }
    unsigned getLengthOfNITSections() const { return m_length; }
    const unsigned char* getNITSections() const { return m_sections; }

private:
    CustomNITContainer(const CustomNITContainer&) = delete;
    CustomNITContainer& operator=(const CustomNITContainer&) = delete;

    bool m_useCustomNIT;
    unsigned m_length;
    unsigned char* m_sections;
};

#endif
