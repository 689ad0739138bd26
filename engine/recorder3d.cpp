// The 3D draw recorder: the test seam that reports every call of the 3D device in call order.
// The device calls build a record only while a recorder is set, and report it before they do
// their work, so a recorder changes nothing that is drawn.
#include "engine/graphics.h"
#include "engine/graphics_internal.h"

std::function<void(const Draw3DCall&)> Draw3DRecorder;

namespace {

bool recordVertices = true;

// A draw record with the shadow as the draw applies it.
Draw3DCall DrawRecord(Draw3DCall::VertexRecord record, Long count, Long primitiveType, Integer first) {
  Draw3DCall call;
  call.kind = Draw3DCall::Draw;
  call.record = record;
  call.primitiveType = primitiveType;
  call.count = count;
  call.first = first;
  call.texture = DeviceTexture;
  call.state = RenderState;
  call.alphaTest = ColourKeyAlphaReference(RenderState);
  return call;
}

}  // namespace

void SetDraw3DRecorder(std::function<void(const Draw3DCall&)> recorder, bool withVertices) {
  Draw3DRecorder = std::move(recorder);
  recordVertices = withVertices;
}

void RecordDeviceDraw(const D3DVERTEX* verts, Long count, Long primitiveType, Integer first) {
  Draw3DCall call = DrawRecord(Draw3DCall::ModelVertex, count, primitiveType, first);
  if (recordVertices) call.modelVertices.assign(verts + first, verts + first + count);
  Draw3DRecorder(call);
}

void RecordDeviceDraw(const D3DLVERTEX* verts, Long count, Long primitiveType, Integer first) {
  Draw3DCall call = DrawRecord(Draw3DCall::LitVertex, count, primitiveType, first);
  if (recordVertices) call.litVertices.assign(verts + first, verts + first + count);
  Draw3DRecorder(call);
}

void RecordDeviceDraw(const D3DTLVERTEX* verts, Long count, Long primitiveType, Integer first) {
  Draw3DCall call = DrawRecord(Draw3DCall::ScreenVertex, count, primitiveType, first);
  if (recordVertices) call.screenVertices.assign(verts + first, verts + first + count);
  Draw3DRecorder(call);
}

void RecordDeviceState(RenderStateId state, double value, Integer index) {
  Draw3DCall call;
  call.kind = Draw3DCall::State;
  call.which = state;
  call.value = value;
  call.index = index;
  if (state == RenderStateId::Light && Lights.Valid(index)) call.light = Lights[index];
  call.state = RenderState;
  Draw3DRecorder(call);
}

void RecordDeviceClear(Long x, Long y, Long width, Long height, bool colour, uint32_t argb, bool depth, Single z) {
  Draw3DCall call;
  call.kind = Draw3DCall::Clear;
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  call.clearColour = colour;
  call.colour = argb;
  call.clearZ = depth;
  call.z = z;
  call.state = RenderState;
  Draw3DRecorder(call);
}

void RecordDeviceFlip() {
  Draw3DCall call;
  call.kind = Draw3DCall::Flip;
  call.state = RenderState;
  Draw3DRecorder(call);
}
