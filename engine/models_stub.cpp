// Placeholder until the model module lands: remove when engine/models*.cpp provide this.
#include "engine/models.h"

#include "core/log.h"

bool LoadModels() {
  InitStep = "initializing model buffer...";
  WriteLogLine(InitLog, InitStep + "OK");
  return true;
}
