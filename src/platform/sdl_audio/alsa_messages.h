#pragma once

namespace plat {

// ALSA writes its own diagnostics to standard error: on a machine without a
// sound card, a dozen lines before SDL reports the failure (which we log).
// Call once SDL's audio driver is up. When SDL plays through ALSA and ALSA
// lists no output device, its messages are dropped; otherwise nothing changes.
void QuietAlsaWithoutDevices();

}  // namespace plat
