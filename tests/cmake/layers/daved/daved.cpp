// Returns a constant 0, with no state and no side effects.
int layer_daved() { return 0; }
