// The carousel elementary streams of the current service in PMT order; the list owns them.
#ifndef SLX_DSMCC_DSMCCELEMENTARYSTREAMLIST_H
#define SLX_DSMCC_DSMCCELEMENTARYSTREAMLIST_H

#include "slx/dsmcc/ElementaryStream.h"

#include <memory>
#include <vector>

using DsmccElementaryStreamList = std::vector<std::unique_ptr<ElementaryStream>>;

#endif
