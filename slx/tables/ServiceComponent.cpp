#include "slx/tables/ServiceComponent.h"

ServiceComponent::ServiceComponent()
    : ServiceComponent(0, NO_TYPE, UNTAGGED, NO_PID, 0, LanguageCode("")) {}

ServiceComponent::ServiceComponent(unsigned programNumber_, Type type_, unsigned componentTag_, unsigned pid_,
                                   unsigned streamType_, const LanguageCode& language_)
    : programNumber(programNumber_),
      type(type_),
      coding(CODING_NONE),
      componentTag(componentTag_),
      pid(pid_),
      language(language_),
      autoSelected(false),
      ac3(false),
      aac(false),
      heAac(false),
      eac3(false),
      streamType(streamType_) {}

bool ServiceComponent::operator==(const ServiceComponent& other) const {
    return programNumber == other.programNumber && type == other.type && componentTag == other.componentTag &&
           pid == other.pid && autoSelected == other.autoSelected && language == other.language &&
           streamType == other.streamType && ac3 == other.ac3 && aac == other.aac && heAac == other.heAac &&
           eac3 == other.eac3;
}
