/*
 * Builds the language lists of audio streams by copying entries to the end of a list and stamping
 * each copy with a channel mode. The public overloads only choose the mode; the two file-local
 * helpers do the copying, so entries already in the list stay.
 */
#include "slx/av/AudioLanguage.h"

namespace Audio {
namespace Iso639 {

namespace {

// The mode of the source entry is dropped: one marked SECOND_CHANNEL that is pushed alone becomes
// WHOLE_STREAM.
void append(VectorOfLanguage& out, const Language& language, Language::ChannelMode mode) {
    out.push_back(Language(language.code, language.audioType, mode));
}

// An empty list appends nothing. The two lists must be different objects, because out grows while
// languages is walked.
void append(VectorOfLanguage& out, const VectorOfLanguage& languages, Language::ChannelMode mode) {
    for (const Language& language : languages) append(out, language, mode);
}

}  // namespace

void push_back(VectorOfLanguage& out, const Language& language) { append(out, language, Language::WHOLE_STREAM); }

void push_back(VectorOfLanguage& out, const VectorOfLanguage& languages) { append(out, languages, Language::WHOLE_STREAM); }

void push_back(VectorOfLanguage& out, const Language& first, const Language& second) {
    append(out, first, Language::FIRST_CHANNEL);
    append(out, second, Language::SECOND_CHANNEL);
}

void push_back(VectorOfLanguage& out, const Language& first, const VectorOfLanguage& second) {
    append(out, first, Language::FIRST_CHANNEL);
    append(out, second, Language::SECOND_CHANNEL);
}

void push_back(VectorOfLanguage& out, const VectorOfLanguage& first, const Language& second) {
    append(out, first, Language::FIRST_CHANNEL);
    append(out, second, Language::SECOND_CHANNEL);
}

void push_back(VectorOfLanguage& out, const VectorOfLanguage& first, const VectorOfLanguage& second) {
    append(out, first, Language::FIRST_CHANNEL);
    append(out, second, Language::SECOND_CHANNEL);
}

}  // namespace Iso639
}  // namespace Audio
