#include "ui/MenuUI.h"

#include "engine/Registry.h"

ENG_COMPONENT(MenuUI, );
