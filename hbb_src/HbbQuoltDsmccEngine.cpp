/*
 * Forwards three calls to the running DSM-CC engine and keeps no state between them; the interface
 * pointers lead to the engine's own objects, so callers must neither delete them nor use them once
 * the engine has gone.
 */
#include "hbb_src/HbbQuoltDsmccEngine.h"

#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/StreamInterface.h"

dsmcc::AnyFileInterface* HbbQuoltDsmccEngine::fileInterface() {
    QuoltDsmcc* engine = QuoltDsmcc::instance();
    return engine ? &engine->fileInterface() : nullptr;
}

dsmcc::AnyStreamInterface* HbbQuoltDsmccEngine::streamInterface() {
    QuoltDsmcc* engine = QuoltDsmcc::instance();
    return engine ? &engine->streamInterface() : nullptr;
}

bool HbbQuoltDsmccEngine::mountNewCarousel(const DIRU_DVBService& service, const DsmccCarouselSelectionOptions& options) {
    QuoltDsmcc* engine = QuoltDsmcc::instance();
    return engine != nullptr && engine->mountNewCarousel(service, options);
}
