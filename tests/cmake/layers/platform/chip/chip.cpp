// Does no work of its own; the result is constantly 0.
int layer_platform_chip() { return 0; }
