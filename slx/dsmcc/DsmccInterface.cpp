#include "slx/dsmcc/DsmccInterface.h"

#include "slx/dsmcc/QuoltDsmcc.h"

dsmcc::FileInterface* QuoltDsmccInterface::fileInterface() { return &m_engine.fileInterface(); }

dsmcc::StreamInterface* QuoltDsmccInterface::streamInterface() { return &m_engine.streamInterface(); }

bool QuoltDsmccInterface::getNetworkBootInfo(unsigned& length, unsigned char*& data) { return m_engine.getNetworkBootInfo(length, data); }

void QuoltDsmccInterface::searchForMhegBootApp(const char* name) { m_engine.searchForMhegBootApp(name); }

void QuoltDsmccInterface::useDsmccForMhegFileSystem(bool value) { m_engine.useDsmccForMhegFileSystem(value); }

bool QuoltDsmccInterface::usingDsmccForMhegFileSystem() const { return m_engine.usingDsmccForMhegFileSystem(); }

void QuoltDsmccInterface::resetForProfileChange() { m_engine.resetForProfileChange(); }

bool QuoltDsmccInterface::camApplicationAvailable(const char* name, SolvaneMHEGProfile profile) {
    return m_engine.camApplicationAvailable(name, profile);
}

void QuoltDsmccInterface::camApplicationNotAvailable() { m_engine.camApplicationNotAvailable(); }
