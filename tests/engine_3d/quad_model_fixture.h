// The model draw tests' scene: the display started on the whole frame with a 60 degree view, and
// one model buffer holding a square of side 2 about its origin in its z = 0 plane, facing the eye.
#pragma once

#include "engine/graphics.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "tests/engine_graphics/display_fixture.h"

class QuadModelTest : public DisplayTest {
 protected:
  VertexBuffer quad;
  void SetUp() override {
    DisplayTest::SetUp();
    StartDisplay();
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.5f, 60, 45, 1.0f, false);
    D3DVERTEX v[6];
    const Single corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 6; ++i) v[i] = D3DVERTEX{corners[i][0], corners[i][1], 0, 0, 0, -1, 0, 0};
    quad = CreateModelBuffer(v, 6);
    ASSERT_NE(quad.id, 0u);
  }
  void TearDown() override {
    DeleteVertexBuffer(quad);
    DisplayTest::TearDown();
  }
};
