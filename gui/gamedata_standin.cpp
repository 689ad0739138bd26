// Stand-in for the asset table's GUI rows until the data-table module lands (see the header).
#include "gui/gamedata_standin.h"

List<GeometryRec> Geometry;
Integer GeomGUINull = 0;
Integer GeomGUIMenu = 0;
Integer GeomGUIBasic = 0;
Integer GeomGUI3DHandle = 0;
