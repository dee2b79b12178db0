#pragma once
#include <SDL.h>

namespace plat {

// The window size, in points, for a shape of that width and height: as large
// as fits 90% of the display's usable width and 85% of its height, and no
// smaller than 320x240.
SDL_Point FitToDisplay(float shapeWidth, float shapeHeight, SDL_Rect usable);

// Turns a portrait window landscape while the viewer runs (a phone in a
// headset lies on its side), as large as the display allows, and gives it
// back its size and place when the viewer closes. A window that is landscape
// already, fullscreen, maximised or of a fixed size is left as it is.
class ViewerWindowShape {
 public:
  void Turn(SDL_Window* window);
  // Nothing when Turn changed nothing; null: the window is gone.
  void Restore(SDL_Window* window);

 private:
  bool turned_ = false;
  SDL_Rect before_{0, 0, 0, 0};  // place and size
};

}  // namespace plat
