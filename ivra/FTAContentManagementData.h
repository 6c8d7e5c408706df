// FTAContentManagementData: the three flags of a free-to-air content management descriptor
// (tag 0x7E): do not scramble, control remote access over the internet, do not apply revocation.
#ifndef IVRA_FTACONTENTMANAGEMENTDATA_H
#define IVRA_FTACONTENTMANAGEMENTDATA_H

class FTAContentManagementData {
public:
    FTAContentManagementData() : m_doNotScramble(false), m_controlRemoteAccessOverInternet(false), m_doNotApplyRevocation(false) {}

    bool doNotScramble() const { return m_doNotScramble; }
    void setDoNotScramble(bool value) { m_doNotScramble = value; }
    bool controlRemoteAccessOverInternet() const { return m_controlRemoteAccessOverInternet; }
    void setControlRemoteAccessOverInternet(bool value) { m_controlRemoteAccessOverInternet = value; }
    bool doNotApplyRevocation() const { return m_doNotApplyRevocation; }
    void setDoNotApplyRevocation(bool value) { m_doNotApplyRevocation = value; }

private:
    bool m_doNotScramble;
    bool m_controlRemoteAccessOverInternet;
    bool m_doNotApplyRevocation;
};

#endif
