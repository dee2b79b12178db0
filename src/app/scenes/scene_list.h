#pragma once

namespace eng {
class Engine;
}

namespace aed {

struct AppConfig;

// The application's scene list: 0 "_0_SplashScreen", 1 "_1_Menu", 2 "_2_MainScene".
void RegisterScenes(eng::Engine& engine, const AppConfig& config);

}  // namespace aed
