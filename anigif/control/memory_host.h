#pragma once
// MemoryHost as the tree's own code sees it: with the surface it paints.

#include <anigif/memory_host.h>

#include "anigif/render/surface.h"
