#ifndef COMMON_FX
#define COMMON_FX
float One() { return 1.0; }
#endif
