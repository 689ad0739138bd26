// AWAITING the selection and popup panels: until they are drawn, the multi-selection, enemy ship
// and popup branches of the centre panel show only the darkened preview square that the frame
// set-up drew.
#include "hud/panel.h"

void DrawMultiSelectionPanel(TLVertexList&) {}
void DrawEnemyShipPanel(TLVertexList&) {}
void DrawTargetingPopupPanel(TLVertexList&) {}
void DrawOrdnancePopupPanel(TLVertexList&) {}
void DrawProductionPopupPanel(TLVertexList&) {}
void DrawDeviceSettingsPopupPanel(TLVertexList&) {}
