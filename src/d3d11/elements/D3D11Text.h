// "Text": an interface element that shows a string with rich-text markup (bold, italic, size,
// colour, font, inline icons) as glyph quads sampling the font atlas, drawn with the technique
// "Text", with an optional drop shadow drawn before it and its icons after it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <v8.h>

#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderElement.h"
#include "d3d11/elements/TextIcon.h"
#include "js/JSObject.h"
#include "math/Math.h"
#include "media/fonts/FontManager.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

class D3D11Material;
class Font;
struct RichTextMarkup;

enum class TextAlignment : int {
  Left = 0,
  Right = 1,
  Center = 2,
};

class D3D11Text : public D3D11RenderElement, public JSObject, public ITextElementBase, public IGlyphUser {
 public:
  // The first argument may name the parent element.
  explicit D3D11Text(const v8::FunctionCallbackInfo<v8::Value>& args);
  // A text the engine makes itself: no parent.
  D3D11Text();
  ~D3D11Text() override;

  // The glyph quads; null before the first text and while the text has no glyph. Laid out
  // anew first when the atlas has moved or dropped glyphs since the last layout.
  D3D11VertexBuffer* vertex_buffer() override;
  // Always with positive y: a text is never mirrored.
  math::XMMATRIX& world_matrix() override;
  // The text's own material, pointed at the atlas's current texture.
  D3D11Material* material() override;

  // Lays the text out (markup included) into glyph quads, icons and metrics. An empty text
  // draws nothing and keeps the metrics of the text before it. Markup errors, a missing font
  // file (a bold, italic or bold-italic one included) and a text whose glyphs need more than
  // the whole atlas are fatal (a script error while the game is edited live, KeepOnFailure).
  void set_text(const std::string& text);
  // The same, taking the string over: a long text is not held twice while it is laid out.
  void set_text(std::string&& text);
  // The base font and the glyphs of the current layout.
  void MarkGlyphs(GlyphMarks& marks) const override;
  // The unstyled font's file; the stored text is laid out again.
  void SetFont(const std::string& path);
  // False, changing nothing, for a size AcceptableSize refuses; the stored text is laid out
  // again otherwise.
  bool SetFontSize(const float& size);
  void SetSpacing(const float& x, const float& y);
  // False, changing nothing, for anything but Left, Right and Center.
  bool SetAlignment(const int& alignment);

  // Sizes a text takes: finite, above 0, and small enough for the fixed characters of one
  // font to fit into the atlas.
  static bool AcceptableSize(const float& size);
  static const float kLargestSize;

  // What the render queue calls around the text's own draw.
  bool& has_shadow() override { return shadow_; }
  void ApplyShadow() override;
  void RestoreShadow(const math::XMFLOAT3& blend, const float& alpha) override;
  void DrawIcons(const D3D11Frame& frame) override;

  void SetShadowOffset(const float& x, const float& y);
  void SetShadowColour(const float& r, const float& g, const float& b, const float& a);
  void ClearShadow();

  const std::string& text() const { return text_; }
  const std::string& font_path() const { return font_path_; }
  Font* font() const { return font_; }
  const float& font_size() const { return size_; }
  const int& alignment() const { return alignment_; }
  const float& spacing_x() const { return spacing_x_; }
  const float& spacing_y() const { return spacing_y_; }
  const float& width() const { return width_; }
  const float& height() const { return height_; }
  const math::XMFLOAT4& shadow_colour() const { return shadow_colour_; }
  const math::XMFLOAT2& shadow_offset() const { return shadow_offset_; }
  // The glyph quads of the current text: the glyph buffer takes the lists over when it is built.
  const std::vector<Vertex>& vertices() const;
  const std::vector<int>& indices() const;
  const std::vector<TextIcon>& icons() const { return icons_; }

  // The element functions, "TextAlignment", then the text's own functions.
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  void Construct();

  // The layout (D3D11TextLayout.cpp).
  // set_text once the text is stored: geometry passes until one finds every glyph where the
  // atlas still has it.
  void BuildGeometry();
  // One pass from the stored text to buffers: parses the markup, writes the runs and icons,
  // measures and aligns (Layout), then makes the buffers.
  void BuildGeometryPass();
  // Room in the quad lists for every code unit of the records' text that has a quad.
  void ReserveQuads(const std::vector<RichTextMarkup>& records);
  // Appends the glyph quads of one run of text in the font and colour in effect.
  void Write(const std::u16string& run);
  // A new icon at the pen, sized by the glyph A of the font in effect.
  void AddIcon(const RichTextMarkup& record);
  // Fills the icon's vertex and index lists.
  void BuildIconQuad(TextIcon& icon);
  // Measures the written quads and icons into the metrics, then shifts the lines of the
  // records' text for the alignment.
  void Layout(const std::vector<RichTextMarkup>& records);
  // Makes the glyph buffer and the icons' buffers from the lists.
  void BuildBuffers();
  // Drops the repeats of the glyphs the layout placed.
  void DistinctGlyphs();

  // Runs a script's change of the text. When its layout fails while the game is edited live,
  // the text is laid out again as it was before, and the failure goes on to the script.
  void KeepOnFailure(const std::function<void()>& change);

  // The script functions, in registration order (script/D3D11TextScript.cpp).
  static void JSSetText(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSText(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFont(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFont(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFontSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFontSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetSpacing(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSpacing(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSMetrics(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetAlignment(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetShadowOffset(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSClearShadow(const v8::FunctionCallbackInfo<v8::Value>& args);

  SharedPtr<D3D11VertexBuffer> glyph_buffer_;
  std::string text_;
  Font* font_ = nullptr;
  math::XMFLOAT4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
  float spacing_y_ = 0.0f;
  float spacing_x_ = 0.0f;
  float size_ = 16.0f;
  std::string font_path_ = "fonts/arial.ttf";
  int alignment_ = static_cast<int>(TextAlignment::Left);
  // Before the first text there is nothing to measure.
  float width_ = 0.0f;
  float height_ = 0.0f;
  bool shadow_ = false;
  math::XMFLOAT4 shadow_colour_{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMFLOAT2 shadow_offset_{0.0f, 0.0f};
  math::XMFLOAT2 pen_{0.0f, 0.0f};
  std::vector<TextIcon> icons_;
  int line_count_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  math::XMMATRIX world_matrix_ = math::XMMatrixIdentity();
  SharedPtr<D3D11Material> own_material_;
  float line_height_ = 0.0f;
  // The glyphs the layout placed, by font and code unit (a glyph the atlas dropped is no
  // longer found under them), and the atlas generation the places are from. A list whose
  // repeats go whenever it is full and at the end of a layout: a long text repeats few glyphs
  // many times, and a text re-set every frame finds the list's room from the last time.
  std::vector<std::pair<Font*, char16_t>> layout_glyphs_;
  int layout_generation_ = 0;
  // The translation before ApplyShadow, put back exactly by RestoreShadow: moving by the offset
  // and back in floats would let the text creep a rounding error a frame.
  math::XMFLOAT4 unshadowed_translation_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace moxtrell
