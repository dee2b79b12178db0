#include "experience/cheat_video.h"

namespace aed {

void CheatVideo::Cheat() {}
void CheatVideo::AutoCheatInv() {}
void CheatVideo::Start() {}
void CheatVideo::Update() {}

}  // namespace aed
