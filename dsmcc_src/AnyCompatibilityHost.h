// AnyCompatibilityHost: what a compatibility descriptor asks of the host when it is matched
// against this receiver: whether a hardware (kind 1) or software (kind 2) description with an
// OUI, model and version applies, and whether enhanced system software update is on. The software
// update host functions implement it.
#ifndef DSMCC_SRC_ANYCOMPATIBILITYHOST_H
#define DSMCC_SRC_ANYCOMPATIBILITYHOST_H

class AnyCompatibilityHost {
public:
    virtual ~AnyCompatibilityHost() {}
    virtual bool isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned version,
                                         bool modelIdFlag) = 0;
    virtual bool enhancedSsuEnabled() = 0;
};

#endif
