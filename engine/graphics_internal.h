// Shared between the display's own files only: the start-up log, the failure under way and the
// 3D draw recorder.
#pragma once

#include <functional>
#include <string>

#include "core/log.h"
#include "core/types.h"
#include "engine/renderstate.h"

extern StartupLog DDLog;       // "Logs/DDlog.txt", open during InitGraphics
extern Long GraphicsFailure;   // the error number of the failing step

// Writes GraphicsStep followed by result to the start-up log.
void WriteGraphicsStep(const std::string& result);
// True when the failure seam makes the step under way (GraphicsStep) fail; sets GraphicsFailure.
bool GraphicsStepInjectedFailure();

// The 3D draw recorder (engine/renderstate.h), empty while nothing records: every caller tests it
// before building a record, so the device calls cost nothing more without one.
extern std::function<void(const Draw3DCall&)> Draw3DRecorder;
extern Integer DeviceTexture;  // the Textures index last given for stage 0 (0 none)

void RecordDeviceDraw(const D3DVERTEX* verts, Long count, Long primitiveType, Integer first);
void RecordDeviceDraw(const D3DLVERTEX* verts, Long count, Long primitiveType, Integer first);
void RecordDeviceDraw(const D3DTLVERTEX* verts, Long count, Long primitiveType, Integer first);
void RecordDeviceState(RenderStateId state, double value, Integer index = 0);
void RecordDeviceClear(Long x, Long y, Long width, Long height, bool colour, uint32_t argb, bool depth, Single z);
void RecordDeviceFlip();
