// What the centre panel's own files share (internal to hud/): the panel's frame set-up and the
// render passes its 3D miniatures are drawn with, the station miniature, the text style of its
// read-outs, and the panel routines DrawHudPanel dispatches to.
//
// Rules a panel routine must know:
// - DrawHudPanel runs the frame set-up first (DrawPanelFrame), so every panel routine starts with
//   the preview-square pass in force: the darkening blend and the GUINull texture. A routine that
//   draws darkened squares of its own draws them with those states as they stand.
// - The routines share one screen-vertex list, handed to each by reference; a routine empties it
//   before each use (ClearVertexList) and keeps nothing in it between frames. The list keeps its
//   capacity, so the panel allocates nothing per frame.
// - Every 3D drawing restores saved view 3 and clears the depth of its square first
//   (ClearPreviewDepth), and sets no projection: the radar's, set just before in the frame, is in
//   force (both views are square).
// - Panel routines read the game state and change none of it.
#pragma once

#include <string>

#include "core/types.h"
#include "engine/vertices.h"

// Text colours of the read-outs (0x00BBGGRR).
constexpr SurfaceColor kPanelWhite{0xFFFFFF};
constexpr SurfaceColor kPanelRed{0x0000FF};
constexpr SurfaceColor kPanelYellow{0x00FFFF};

// A read-out line: DrawText2D on the back buffer with its drop shadow.
void DrawPanelText(Integer x, Integer y, const std::string& text, Integer font, Integer size, SurfaceColor colour);

// ---- Frame set-up and the panel's passes ----------------------------------------------------------

// The preview-square pass: the darkening blend (source zero, destination inverse source colour),
// no depth, no lighting, texture stage 0 the GUINull texture.
void SetPreviewSquareStates();
// The frame set-up of every frame: empties verts, darkens the preview square 257..397 x 600..740
// to half brightness and leaves the preview-square pass in force.
void DrawPanelFrame(TLVertexList& verts);
// The lit pass of a miniature's hull: alpha-blended, colour-keyed, the scene lights near the
// origin, depth on, culling counter-clockwise.
void SetMiniatureHullStates();
// The additive glow pass of a miniature, lit only by the ambient grey or tint given, every scene
// light off, depth on. The world transform is back at identity afterwards.
void SetMiniatureGlowStates(ColorARGBValue ambient, const D3DVECTOR& lightPoint);

// Restores saved view 3 and clears the depth of its square alone. A full-frame depth clear in the
// middle of the frame costs llvmpipe a pass over every tile; the previews draw only inside view 3,
// and nothing drawn after the panel in the frame tests depth anywhere else.
void ClearPreviewDepth();

// The turning station miniature in the preview square: clears the preview's depth, restores saved
// view 3 and leaves it in force. The wreck texture from DeathStep 25; the glow only while the
// station exists, flickering by a fresh random brightness each frame.
void DrawStationMiniature();

// ---- The panels DrawHudPanel dispatches to -------------------------------------------------------
//
// Each takes the panel's shared vertex list and draws its read-out for the current frame.

// The station summary (nothing selected).
void DrawStationSummary(TLVertexList& verts);
// One selected hardpoint: its preview, title, value, levels, work in progress and read-outs.
void DrawModulePanel(TLVertexList& verts);
// The turning preview of slot hp in the preview square: its module, sized by its base model's
// extent, or for an empty slot the hardpoint marker with its light frame (DrawEmptySlotPreview,
// which leaves the blend additive).
void DrawModulePreview(Integer hp);
void DrawEmptySlotPreview();
// The power line of slot hp at (420, 635): on or off, priority and demand; red when switched off
// or without power.
void DrawPowerLine(Integer hp);
// Two to five selected hardpoints.
void DrawMultiSelectionPanel(TLVertexList& verts);
// One selected enemy ship.
void DrawEnemyShipPanel(TLVertexList& verts);
// The open popups: targeting (SubMode 1), ordnance (2), production (3), device settings (4).
void DrawTargetingPopupPanel(TLVertexList& verts);
void DrawOrdnancePopupPanel(TLVertexList& verts);
void DrawProductionPopupPanel(TLVertexList& verts);
void DrawDeviceSettingsPopupPanel(TLVertexList& verts);
