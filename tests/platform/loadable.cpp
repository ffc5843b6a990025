#include "tq4/types.h"

extern "C" TQ4_API int twice(int value) { return 2 * value; }
