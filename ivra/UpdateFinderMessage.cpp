#include "ivra/UpdateFinderMessage.h"

#include <utility>

UpdateFinderMessage::UpdateFinderMessage(int percentageSearched, int percentageLoaded, int softwareVersion, bool complete,
                                         int error, std::vector<MultiLanguageString> descriptions)
    : m_searched(percentageSearched),
      m_loaded(percentageLoaded),
      m_version(softwareVersion),
      m_complete(complete),
      m_error(error),
      m_descriptions(std::move(descriptions)) {}

std::vector<MultiLanguageString> UpdateFinderMessage::takeDescriptions() {
    std::vector<MultiLanguageString> taken;
    taken.swap(m_descriptions);
    return taken;
}
