#pragma once

#include <chrono>
#include <string>

#include "app/Options.h"

namespace Lumora::App {

// The names of the scenes `--scene` takes.
std::string SceneList();

// Runs the program as the options say; returns the process exit code.
int Run(const Options& options, std::chrono::steady_clock::time_point started);

}  // namespace Lumora::App
