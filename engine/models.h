// Models, model files and the generated grid models. (Interface grows with the 3D module.)
#pragma once

bool LoadModels();  // writes its lines into "InitLog.txt"; false when a model fails to load
