#include "../parts/../loop.fx"
