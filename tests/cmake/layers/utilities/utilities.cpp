// Answers 0 each time, without input, state or further calls.
int layer_utilities() { return 0; }
