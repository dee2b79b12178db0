#pragma once

namespace plat::web {

// Who wants the screen kept awake: the screen stays on while any does.
enum class AwakeHolder { Device = 1, Viewer = 2 };

// The screen kept on through the browser's Screen Wake Lock, asked again
// each time the page comes back into view (the browser lets the lock go
// while it is hidden). Where the browser refuses or has none, the screen
// sleeps as it would (said once on the console).
void KeepScreenAwake(AwakeHolder holder, bool on);
// The browser holds the lock for the page now.
bool ScreenKeptAwake();

}  // namespace plat::web
