#include "common.fx"
float Left() { return One(); }
