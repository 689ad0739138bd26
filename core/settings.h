// Settings and asset tables: the 21 player settings and the game's asset tables (model files,
// texture files, the geometry table), in DataPath "Kalvyn.dat" (read at start-up, written at
// exit and whenever the settings change, always through "KalvynTemp.dat" and an atomic rename)
// and, in developer mode, in DevPath "Kalvyn.ini". Loading the tables also derives the
// GeometryBase rows and then loads the enemy designs.
//
// Every setting global below is declared here and nowhere else; other modules read and write
// them directly. Settings outside the range the options screen can set are brought into that
// range when loaded.
#pragma once

#include <array>
#include <string>

#include "core/designs.h"
#include "core/highscores.h"
#include "core/types.h"

// The settings, in file order (each named after its key).
extern Single MouseSpeed;      // cursor speed factor, 0.5 .. 2
extern Integer DblClickSpd;    // stored and written back; nothing depends on it
extern Single MenuScroll;      // factor on mouse movement while dragging a 3D handle
extern Integer MCIVolume;      // music volume 0 .. 100
extern Integer SFXVolume;      // sound effects volume 0 .. 100
extern Integer ChannelDir;     // factor on every sound's pan: 1, -1 swapped, 0 centred
extern Long BPP;               // colour depth 16, 24 or 32
extern Integer Buffers;        // back buffers 1 .. 3
extern Integer FilterMode;     // texture filtering 1 point, 2 linear, 3 anisotropic
extern Integer FlipMode;       // flip flags: 1 vertical sync, 8 none
extern bool DitherEnable;
extern Single GammaRed;        // gamma offsets -0.5 .. 0.5
extern Single GammaGreen;
extern Single GammaBlue;
extern bool ShowDamage;        // damage fire and smoke on models
extern bool TacticalMode;      // tactical camera, charge bars and control-group numbers
extern Integer TerrainDetail;  // backdrop detail 1 .. 3 (key "TerrainDetail ")
extern Integer EffectsDetail;  // effects detail 1 .. 3 (key "EffectsDetail ")
extern bool ShowTracks;        // missile smoke trails
extern Single ParValue;        // score par (> 0): a mission's point scale is 1 / ParValue
extern Integer Tutorial;       // tutorial lessons completed 0 .. 8

// One drawable item of the asset table.
struct GeometryRec {
  std::string Category;    // "GUI", "Terrain", "Enemy" ...
  std::string Group;       // "Menu", "Planets", "Terran" ...
  std::string Name;        // "Suns", "Fighter" ...
  bool Flag1 = false, Flag2 = false, Flag3 = false, Flag4 = false;
  Integer Model1 = 0, Model2 = 0;      // model slots: 0 none, else ModelFiles position + 5
  Integer Texture1 = 0, Texture2 = 0;  // texture slots: 0 none, else TextureFiles position + 5
};

// The file-loaded tables, one record for the whole run. The lists are used from index 1.
struct GameDataRec {
  List<std::string> TextureFiles;      // entry i is loaded into texture slot i + 5
  List<std::string> ModelFiles;        // entry i is loaded into model slot i + 5
  List<GeometryRec> Geometry;          // the geometry table, rows from 1
  List<EnemyDesign> EnemyDesigns;      // the enemy designs
  std::array<HighScore, 5> HighScores; // by sector 1 .. 4 (element 0 unused)
};

extern GameDataRec GameData;
// The same tables by their own names, as the rest of the game reads them.
extern List<std::string>& TextureFiles;
extern List<std::string>& ModelFiles;
extern List<GeometryRec>& Geometry;
extern List<EnemyDesign>& EnemyDesigns;
extern std::array<HighScore, 5>& HighScores;

// GeometryBase: the first Geometry row of each named group (0 when the table has none); users
// find their items as base + n.
extern Integer GeomBuiltin;          // always 0
extern Integer GeomGUINull;
extern Integer GeomGUIMenu;
extern Integer GeomGUIBasic;
extern Integer GeomGUIMedals;
extern Integer GeomGUIInterface;
extern Integer GeomGUI3DHandle;
extern Integer GeomStars;
extern Integer GeomSuns;
extern Integer GeomPlanets;
extern Integer GeomBlackHole;
extern Integer GeomAsteroid;
extern Integer GeomNebulae;
extern Integer GeomDebris;
extern Integer GeomEffectsSpecial;
extern Integer GeomEffectsShield;
extern Integer GeomStationModel;
extern Integer GeomHardpoints;
extern Integer GeomTerranFighter;
extern Integer GeomTerranGunx1;
extern Integer GeomVelariFighter;
extern Integer GeomVelariGunx1;
extern Integer GeomArcalianFighter;
extern Integer GeomArcalianGunx1;

// Sets the 24 GeometryBase values to 0 (the start-up's "initializing graphics constants...").
void ResetGeometryBase();

// Loaders, called by the start-up while "InitLog.txt" is open; each writes its own step lines
// and returns false with InitStep naming the failed step.
bool LoadSettingsDat();  // "Kalvyn.dat", then LoadEnemiesDat
bool LoadSettingsIni();  // "Kalvyn.ini", then every ".nme" of the developer folder
// Writers (temporary file, atomic rename); false when the file could not be written.
bool SaveSettingsDat();
bool SaveSettingsIni();

// Back to the state before any load: settings at their start values, tables empty,
// GeometryBase zero, no technologies, no designs, zero high scores (tests).
void ResetGameData();
