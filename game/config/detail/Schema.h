/*
 * Declares the Describe functions that together form the schema, one per table at the top of the
 * file. DescribeGameConfig is the entry point: it opens each table and calls the matching
 * function, which expects a visitor already placed inside that table. Each takes its settings by
 * mutable reference, because the visitor may either store into them or read from them.
 */
#pragma once
#include "game/config/GameConfig.h"
#include "game/config/detail/FieldVisitor.h"

namespace kestrabo::detail {

// The layout of the scene data file: each function names the keys of its
// part with their rules. The file's tables follow GameConfig's members.
void DescribeGameConfig(FieldVisitor& v, GameConfig& c);

void DescribeGrid(FieldVisitor& v, GridConfig& c);
void DescribeCamera(FieldVisitor& v, CameraConfig& c);
void DescribeRotation(FieldVisitor& v, RotationConfig& c);
void DescribeGuns(FieldVisitor& v, GunsConfig& c);
// Works on the same GunsConfig as DescribeGuns but touches only the button prices, so the two can
// run in either order.
void DescribeGunButtons(FieldVisitor& v, GunsConfig& c);
void DescribeProjectile(FieldVisitor& v, ProjectileConfig& c);
void DescribeTrajectory(FieldVisitor& v, TrajectoryConfig& c);
void DescribeAim(FieldVisitor& v, AimConfig& c);
void DescribeDestruction(FieldVisitor& v, DestructionConfig& c);
void DescribeHitWall(FieldVisitor& v, HitWallConfig& c);
void DescribeBanner(FieldVisitor& v, BannerConfig& c);
void DescribeTutorial(FieldVisitor& v, TutorialConfig& c);
void DescribeDifficulty(FieldVisitor& v, DifficultyConfig& c);
void DescribePowerUps(FieldVisitor& v, PowerUpsConfig& c);
void DescribeProgress(FieldVisitor& v, ProgressConfig& c);
void DescribeSkins(FieldVisitor& v, SkinsConfig& c);
void DescribeBirds(FieldVisitor& v, BirdConfig& c);
void DescribeAudio(FieldVisitor& v, AudioConfig& c);
void DescribeUi(FieldVisitor& v, UiConfig& c);
void DescribeServices(FieldVisitor& v, ServicesConfig& c);
void DescribeSettings(FieldVisitor& v, SettingsConfig& c);

}  // namespace kestrabo::detail
