// Render states, draw calls and lights of the 3D passes. Every pass puts the device into a
// complete, known state with SetRenderStates and then hands each vertex list to one draw call.
#pragma once

#include "core/types.h"
#include "engine/models.h"

// Hands a view matrix to the device as its view transform.
void SetViewTransform(const D3DMATRIX& view);

// Releases the buffer objects a model's parts were uploaded to (models are uploaded once, at
// their first draw); the parts keep their vertices.
void ReleaseModelBuffers(Model& model);
