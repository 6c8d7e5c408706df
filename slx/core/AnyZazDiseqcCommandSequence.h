// AnyZazDiseqcCommandSequence: a DiSEqC command sequence a satellite tuner sends before it
// tunes (switch and positioner commands), owned by the tuner's antenna configuration.
#ifndef SLX_ANYZAZDISEQCCOMMANDSEQUENCE_H
#define SLX_ANYZAZDISEQCCOMMANDSEQUENCE_H

class AnyZazDiseqcCommandSequence {
public:
    virtual ~AnyZazDiseqcCommandSequence() {}
    // The number of commands in the sequence.
    virtual int commandCount() const = 0;
};

#endif
