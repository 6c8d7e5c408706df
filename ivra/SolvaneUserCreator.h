// SolvaneUserCreator: makes the UI application that start-up hands the control facade to.
#ifndef IVRA_SOLVANEUSERCREATOR_H
#define IVRA_SOLVANEUSERCREATOR_H

class SolvaneUser;

class SolvaneUserCreator {
public:
    // A new application as its SolvaneUser face, owned by the caller; null when none was made.
    virtual SolvaneUser* createSolvaneUser() = 0;
    virtual ~SolvaneUserCreator() {}
};

#endif
