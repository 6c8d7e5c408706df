// AnyDescriptor: one (tag, length, payload) record of a descriptor loop. Byte 0 is the tag,
// byte 1 the number of bytes that follow, and for tag 0x7F byte 2 is the extension tag.
#ifndef SLX_ANYDESCRIPTOR_H
#define SLX_ANYDESCRIPTOR_H

class AnyDescriptor {
public:
    // The whole descriptor's size: descriptor_length + 2.
    virtual unsigned length() const = 0;
    virtual unsigned tag() const = 0;
    virtual unsigned tagExtension() const = 0;
    // Byte 0 (the tag), not the payload.
    virtual const unsigned char* body() const = 0;
    virtual ~AnyDescriptor() {}

    // The tag and the whole size of the descriptor at p.
    static unsigned tag(const unsigned char* p) { return p[0]; }
    static unsigned length(const unsigned char* p) { return p[1] + 2u; }
};

#endif
