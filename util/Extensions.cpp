#include "util/Extensions.h"
