// Field-by-field comparisons of enemy designs and their parts, for the tests that read designs
// back from the tables, from "Enemies.dat" or from design files. Numbers compare exactly: a design
// read back must give the numbers it was written with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "core/designs.h"
#include "core/weapon.h"

inline void ExpectSameVector(const D3DVECTOR& a, const D3DVECTOR& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

inline void ExpectSameGraphic(const Graphic& a, const Graphic& b) {
  EXPECT_EQ(a.GFX, b.GFX);
  EXPECT_EQ(a.Colour, b.Colour);
  EXPECT_EQ(a.Saturation, b.Saturation);
  EXPECT_EQ(a.Size, b.Size);
}

inline void ExpectSameWeapon(const Weapon& a, const Weapon& b) {
  EXPECT_EQ(a.HP, b.HP);
  EXPECT_EQ(a.Type, b.Type);
  EXPECT_EQ(a.Damage, b.Damage);
  EXPECT_EQ(a.Radius, b.Radius);
  EXPECT_EQ(a.DropOff, b.DropOff);
  EXPECT_EQ(a.Seek, b.Seek);
  EXPECT_EQ(a.Arc, b.Arc);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.Range, b.Range);
  EXPECT_EQ(a.Penetration, b.Penetration);
  EXPECT_EQ(a.EMP, b.EMP);
  EXPECT_EQ(a.ION, b.ION);
  EXPECT_EQ(a.ArmrDmg, b.ArmrDmg);
  EXPECT_EQ(a.UpdateTimer, b.UpdateTimer);
  EXPECT_EQ(a.UpdateTime, b.UpdateTime);
}

inline void ExpectSameTurret(const EnemyTurret& a, const EnemyTurret& b) {
  EXPECT_EQ(a.Name, b.Name);
  ExpectSameVector(a.Position, b.Position);
  EXPECT_EQ(a.Scale, b.Scale);
  EXPECT_EQ(a.Model, b.Model);
  ExpectSameVector(a.Rotation, b.Rotation);
  EXPECT_EQ(a.Arc, b.Arc);
  EXPECT_EQ(a.Defend, b.Defend);
  ExpectSameGraphic(a.Graphic, b.Graphic);
  EXPECT_EQ(a.Rate, b.Rate);
  EXPECT_EQ(a.SFX, b.SFX);
  EXPECT_EQ(a.Track, b.Track);
  EXPECT_EQ(a.LvlMin, b.LvlMin);
  EXPECT_EQ(a.LvlMax, b.LvlMax);
  ExpectSameWeapon(a.Weapon, b.Weapon);
  EXPECT_EQ(a.HPLvl, b.HPLvl);
  EXPECT_EQ(a.DMGLvl, b.DMGLvl);
}

// Every field equal, turret by turret and squadron by squadron (as far as both lists reach when
// their lengths differ). rangeFactor is the unit of b's weapon ranges in a's: the game loader
// reads a design file's Range in units of 5.
inline void ExpectSameDesign(const EnemyDesign& a, const EnemyDesign& b, Single rangeFactor = 1) {
  EXPECT_EQ(a.AIMode, b.AIMode);
  EXPECT_EQ(a.Race, b.Race);
  EXPECT_EQ(a.Class, b.Class);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Model, b.Model);
  EXPECT_EQ(a.Value, b.Value);
  EXPECT_EQ(a.ValueLvl, b.ValueLvl);
  EXPECT_EQ(a.Wave, b.Wave);
  EXPECT_EQ(a.Hull, b.Hull);
  EXPECT_EQ(a.HullLvl, b.HullLvl);
  EXPECT_EQ(a.Armour, b.Armour);
  EXPECT_EQ(a.ArmrLvl, b.ArmrLvl);
  EXPECT_EQ(a.Shield, b.Shield);
  EXPECT_EQ(a.ShldLvl, b.ShldLvl);
  EXPECT_EQ(a.ShldStr, b.ShldStr);
  EXPECT_EQ(a.ShldStrLvl, b.ShldStrLvl);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.RotSpeed, b.RotSpeed);
  EXPECT_EQ(a.Turrets.Upper(), b.Turrets.Upper());
  for (Long i = 1; i <= std::min(a.Turrets.Upper(), b.Turrets.Upper()); ++i) {
    SCOPED_TRACE(testing::Message() << "turret " << i);
    EnemyTurret scaled = a.Turrets[i];
    scaled.Weapon.Range *= rangeFactor;
    ExpectSameTurret(scaled, b.Turrets[i]);
  }
  EXPECT_EQ(a.Hangar.Upper(), b.Hangar.Upper());
  for (Long i = 1; i <= std::min(a.Hangar.Upper(), b.Hangar.Upper()); ++i) {
    SCOPED_TRACE(testing::Message() << "squadron " << i);
    EXPECT_EQ(a.Hangar[i].Type, b.Hangar[i].Type);
    EXPECT_EQ(a.Hangar[i].Flight, b.Hangar[i].Flight);
    EXPECT_EQ(a.Hangar[i].Squadron, b.Hangar[i].Squadron);
    EXPECT_EQ(a.Hangar[i].UpdateTime, b.Hangar[i].UpdateTime);
  }
}
