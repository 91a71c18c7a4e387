#include "common.fx"
float Right() { return One(); }
