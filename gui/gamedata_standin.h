// Stand-in for the few names of the asset table the GUI needs, until the data-table module
// provides them: the first rows of the GUI sprite groups and each row's first texture slot.
#pragma once

#include "core/types.h"

struct GeometryRec {
  Integer Model1 = 0, Model2 = 0, Texture1 = 0, Texture2 = 0;
};
extern List<GeometryRec> Geometry;  // rows from 1
extern Integer GeomGUINull, GeomGUIMenu, GeomGUIBasic, GeomGUI3DHandle;
