/*
 * Maps small numbers to shared predicate objects held in tables that are built on first use.
 * Callers receive references they do not own, which stay valid until the program exits. A number
 * outside a table yields a fallback predicate instead of an error.
 */
#include "slx/av/AudioPredicates.h"

namespace Audio {

const Iso639::ConstUnaryLanguageFunctor& languageTypePredicate(unsigned audioType) {
    static const Iso639::LanguageTypePredicate kTypes[] = {
        Iso639::LanguageTypePredicate(ISO639_AUDIO_UNDEFINED), Iso639::LanguageTypePredicate(ISO639_AUDIO_CLEAN_EFFECTS),
        Iso639::LanguageTypePredicate(ISO639_AUDIO_HEARING_IMPAIRED),
        Iso639::LanguageTypePredicate(ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY)};
    // The type is the index, so the table must stay in the order of the type values. Type 7, for
    // example, gets entry 0 and is treated as undefined.
    return kTypes[audioType < 4 ? audioType : 0];
}

const ConstUnaryStreamFunctor& streamFirstPredicate() {
    static const StreamFirstPredicate kFirst;
    return kFirst;
}

const ConstUnaryStreamFunctor& streamTypePredicate(unsigned type) {
    static const StreamTypePredicate kTypes[] = {StreamTypePredicate(0), StreamTypePredicate(1), StreamTypePredicate(2),
                                                 StreamTypePredicate(3), StreamTypePredicate(4), StreamTypePredicate(5),
                                                 StreamTypePredicate(6), StreamTypePredicate(7), StreamTypePredicate(8)};
    // Both branches refer to the common base class, so the table entry is returned by reference
    // and not copied. Type 8 is the last with its own entry; 9 gets the stream-first predicate.
    return type < 9 ? static_cast<const ConstUnaryStreamFunctor&>(kTypes[type]) : streamFirstPredicate();
}

const ConstUnaryStreamFunctor& streamChannelCountPredicate(unsigned count) {
    static const StreamChannelCountPredicate kCounts[] = {StreamChannelCountPredicate(0), StreamChannelCountPredicate(1),
                                                          StreamChannelCountPredicate(2), StreamChannelCountPredicate(3),
                                                          StreamChannelCountPredicate(4)};
    return count < 5 ? static_cast<const ConstUnaryStreamFunctor&>(kCounts[count]) : streamFirstPredicate();
}

const ConstUnaryStreamFunctor& streamServiceTypePredicate(unsigned serviceType) {
    static const StreamServiceTypePredicate kTypes[] = {
        StreamServiceTypePredicate(0), StreamServiceTypePredicate(1), StreamServiceTypePredicate(2),
        StreamServiceTypePredicate(3), StreamServiceTypePredicate(4), StreamServiceTypePredicate(5),
        StreamServiceTypePredicate(6), StreamServiceTypePredicate(7), StreamServiceTypePredicate(15)};
    // Service types 0 to 7 are their own index, while 15 sits at index 8. Types 8 to 14 must
    // therefore not index the table directly and end at the fallback.
    if (serviceType < 8) return kTypes[serviceType];
    return serviceType == 15 ? static_cast<const ConstUnaryStreamFunctor&>(kTypes[8]) : streamFirstPredicate();
}

const ConstUnaryStreamFunctor& aacStreamChannelCountPredicate(unsigned channelClass) {
    static const AACStreamChannelCountPredicate kClasses[] = {AACStreamChannelCountPredicate(1), AACStreamChannelCountPredicate(2)};
    // Classes 1 and 2 are stored at indexes 0 and 1. Testing first keeps class 0 from wrapping in
    // the unsigned subtraction.
    if (channelClass == 1 || channelClass == 2) return kClasses[channelClass - 1];
    return streamFirstPredicate();
}

}  // namespace Audio
