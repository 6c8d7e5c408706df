// UpdateFinderMessage (9): the progress of an over-air software update search as the update
// monitor reports it to the control task: how much was searched and loaded, the version found,
// whether the update is complete, an error code (0 none, 1 authentication, 2 writing, others
// failures without a name) and the texts describing the update. The message owns its
// descriptions until takeDescriptions hands them on.
#ifndef IVRA_UPDATEFINDERMESSAGE_H
#define IVRA_UPDATEFINDERMESSAGE_H

#include "slx/core/MultiLanguageString.h"
#include "utilities/AnyMessage.h"

#include <memory>
#include <vector>

class UpdateFinderMessage : public AnyMessage {
public:
    enum { TYPE = 9 };
    enum Error { NO_ERROR = 0, AUTHENTICATION_ERROR = 1, WRITE_ERROR = 2 };

    UpdateFinderMessage(int percentageSearched, int percentageLoaded, int softwareVersion, bool complete, int error,
                        std::vector<MultiLanguageString> descriptions = std::vector<MultiLanguageString>());

    int type() const override { return TYPE; }
    int percentageSearched() const { return m_searched; }
    int percentageLoaded() const { return m_loaded; }
    int softwareVersion() const { return m_version; }
    bool updateComplete() const { return m_complete; }
    int error() const { return m_error; }
    unsigned descriptionCount() const { return static_cast<unsigned>(m_descriptions.size()); }
    // Hands the descriptions over to the caller; the message keeps none.
    std::vector<MultiLanguageString> takeDescriptions();

private:
    int m_searched;
    int m_loaded;
    int m_version;
    bool m_complete;
    int m_error;
    std::vector<MultiLanguageString> m_descriptions;
};

#endif
