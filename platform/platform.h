// The platform layer: every SDL and GL call of the game lives in platform/. Game modules include
// this header (or engine/ headers built on it), never SDL or GL.
#pragma once

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "platform/gl_images.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
