#pragma once
// The user interface's part of each drawn frame: every graphic under a canvas,
// in the order UiGraphicsInDrawOrder gives (canvases by sorting order, then
// the hierarchy), at its laid-out rectangle with its drawColor(); images with
// their sprite (nine-sliced when it has a border) and fill, text as glyphs of
// the shared font atlas. It fills the renderer's UI draw list for as long as
// it lives.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Renderer;
class Graphic;
class Image;
class Text;
struct UiDrawList;
struct UiSpace;

class UiPass {
 public:
  explicit UiPass(Renderer& renderer);
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  ~UiPass();

  /// Appends the running engine's interface to `out`.
  void Fill(UiDrawList& out);

 private:
  void AddImage(UiDrawList& out, Image& image, const UiSpace& space, float scale);
  void AddText(UiDrawList& out, Text& text, float scale);
  /// The sprite by name; the plain white one (and a warning, once) when there is none.
  const Sprite& SpriteNamed(const UiDrawList& out, const std::string& name);

  Renderer& renderer_;
  Connection connection_;
  std::vector<std::string> missingSprites_;
  std::vector<UiQuad> imageQuads_;
  std::vector<Graphic*> graphics_;  // this frame's, in draw order (storage kept)
};

}  // namespace eng
