// AnyDsmccSectionProcessor: what a filtered section is handed to on the engine thread (the
// session, or a service level signal). The section is whole: its section_length + 3 bytes lie in
// the buffer, which stays lent until the call returns.
#ifndef SLX_DSMCC_ANYDSMCCSECTIONPROCESSOR_H
#define SLX_DSMCC_ANYDSMCCSECTIONPROCESSOR_H

class AnyDsmccSectionProcessor {
public:
    virtual void processSection(const unsigned char* section, unsigned pid) = 0;
    virtual ~AnyDsmccSectionProcessor() {}
};

#endif
