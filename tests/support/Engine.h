#pragma once
// Test helpers: a clean engine for each test, fixture files, and stepping frames at a fixed rate.
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <string>

namespace test {

constexpr float kFrame = 1.0f / 60.0f;

// Destroys the tests' engine and makes a fresh one (a clean world: no objects, time 0, nothing parsed,
// the default assets folder) with the engine's and the game's component types registered and the
// given seed. A test's own component types are registered after it (px::registry().add<Probe>("Probe")).
void resetEngine(unsigned long long seed = 1);
// Runs n frames of kFrame seconds.
void step(int frames = 1, float dt = kFrame);
// A fresh, empty temporary folder (removed by the next call with the same tag).
std::string tempDir(const std::string& tag);
// Writes text into a file, creating folders.
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
// Loads a scene from JSON text written to a temporary file; fails the test on a load error.
void loadSceneText(const std::string& json, const std::string& tag = "scene");

}  // namespace test
