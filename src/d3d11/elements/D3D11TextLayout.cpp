// The text element's layout: the markup records walked into one triangle strip of glyph quads
// and a quad per inline icon, the metrics, and the lines moved for the alignment.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "d3d11/elements/D3D11Text.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontAtlas.h"
#include "media/fonts/FontManager.h"
#include "media/fonts/RichTextMarkup.h"
#include "platform/TextConversion.h"

namespace moxtrell {

using namespace math;

namespace {

const XMFLOAT4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The strip's topology: each quad's four corners, quads joined by degenerate triangles.
constexpr int kTriangleStrip = 5;
// A second pass finds all its glyphs in the atlas; a third is only for a glyph the atlas
// could not keep while packing itself anew.
constexpr int kLayoutPasses = 3;
// Quad lists from this size on (some 3,500 characters) are a long text, whose freed forms are
// worth handing back to the system before its lists go to OpenGL.
constexpr std::size_t kLongTextListBytes = 1 << 20;

// Code units that take part in the layout without a quad of their own.
bool HasQuad(const char16_t& code) {
  // A zero is the terminator of the text as C strings carry it: nothing to draw.
  return code != u'\n' && code != 0;
}

Vertex GlyphVertex(const float& x, const float& y, const float& z, const float& s, const float& t,
                   const XMFLOAT4& colour) {
  Vertex vertex = FlatVertex(x, y, s, t);
  vertex.position.z = z;
  vertex.colour = colour;
  return vertex;
}

// The suffix of the bold, italic or bold-italic file of a font.
const char* StyleSuffix(const bool& bold, const bool& italic) {
  if (bold && italic) {
    return "z";
  }
  if (italic) {
    return "i";
  }
  return bold ? "b" : "";
}

}  // namespace

void D3D11Text::set_text(const std::string& text) {
  text_ = text;
  BuildGeometry();
}

void D3D11Text::set_text(std::string&& text) {
  text_ = std::move(text);
  BuildGeometry();
}

void D3D11Text::BuildGeometry() {
  FontAtlas* atlas = FontManager::Instance()->atlas();
  // Every glyph this layout rasterises goes to the GPU in one upload at the end.
  FontAtlasUploadHold hold(atlas);
  GlyphLayoutScope scope(this);
  // Room made in the atlas during a pass moves the glyphs placed before it: the next pass
  // finds every glyph in the atlas and places them all where they are now.
  for (int pass = 0; pass < kLayoutPasses; ++pass) {
    const int generation = atlas->generation();
    BuildGeometryPass();
    if (atlas->generation() == generation) {
      break;
    }
  }
  layout_generation_ = atlas->generation();
}

void D3D11Text::DistinctGlyphs() {
  std::sort(layout_glyphs_.begin(), layout_glyphs_.end());
  layout_glyphs_.erase(std::unique(layout_glyphs_.begin(), layout_glyphs_.end()), layout_glyphs_.end());
  // Half the room stays free, so that the next repeats are dropped only after as many glyphs again.
  if (layout_glyphs_.size() > layout_glyphs_.capacity() / 2) layout_glyphs_.reserve(2 * layout_glyphs_.size() + 16);
}

void D3D11Text::MarkGlyphs(GlyphMarks& marks) const {
  if (font_ != nullptr) {
    marks.MarkFont(font_);
  }
  for (const auto& glyph : layout_glyphs_) {
    marks.MarkGlyph(glyph.first, glyph.second);
  }
}

void D3D11Text::BuildGeometryPass() {
  line_height_ = 0.0f;
  line_count_ = 0;
  vertices_.clear();
  indices_.clear();
  icons_.clear();
  layout_glyphs_.clear();
  if (text_.empty()) {
    glyph_buffer_ = SharedPtr<D3D11VertexBuffer>();
    return;
  }
  std::vector<RichTextMarkup> records;
  {
    const std::u16string wide = Utf8ToUtf16(text_);
    if (font_ == nullptr) {
      Assert("Text widget has no font set!", "D3D11Text::set_text::" + text_, __LINE__);
    }
    records = RichTextParser::Parse(wide);
  }
  ReserveQuads(records);

  Font* const saved_font = font_;
  const float saved_size = size_;
  bool bold = false;
  bool italic = false;
  std::string path = font_path_;
  bool keep = false;
  for (size_t i = 0; i < records.size(); ++i) {
    // A run followed by an icon keeps its style across the icon for the run after it.
    if (i + 1 < records.size() && records[i + 1].is_icon) {
      keep = true;
    }
    const RichTextMarkup& record = records[i];
    if (record.is_text) {
      Write(record.text);
      if (keep) {
        keep = false;
      } else {
        font_ = saved_font;
        colour_ = kWhite;
        bold = italic = false;
        size_ = saved_size;
        path = font_path_;
      }
    } else if (record.has_colour) {
      colour_ = XMFLOAT4(record.colour[0], record.colour[1], record.colour[2], 1.0f);
    } else if (record.bold || record.italic) {
      // Bold and italic files are named after the element's own font, even inside font markup.
      bold = bold || record.bold;
      italic = italic || record.italic;
      path = font_path_ + StyleSuffix(bold, italic);
      font_ = FontManager::Instance()->GetFont(path, size_);
    } else if (record.has_size) {
      if (AcceptableSize(record.size)) {
        size_ = record.size;
        font_ = FontManager::Instance()->GetFont(path, size_);
      } else {
        Log(LogSeverity::Error, "Invalid font size '" + std::to_string(record.size) + "' in the markup of the text '" +
                                    text_ + "', the text keeps the size '" + std::to_string(size_) + "'");
      }
    } else if (record.has_font) {
      // A font outside the game directory, a pipe or a device is refused as setFont refuses
      // it: the run keeps the font it has.
      const std::string named = record.font_path + StyleSuffix(bold, italic);
      if (GameDirectory::Readable(named)) {
        path = named;
        font_ = FontManager::Instance()->GetFont(path, size_);
      }
    } else if (record.is_icon) {
      AddIcon(record);
    }
  }
  font_ = saved_font;
  colour_ = kWhite;
  size_ = saved_size;

  Layout(records);
  DistinctGlyphs();
  // The runs' text goes before the lists go to OpenGL, where a long text peaks.
  records.clear();
  BuildBuffers();
  pen_ = XMFLOAT2(0.0f, 0.0f);
}

void D3D11Text::ReserveQuads(const std::vector<RichTextMarkup>& records) {
  // A quad for every code unit that has one (GetGlyph always gives a glyph): the lists are
  // made at their size at once, where growing them would hold the old and the new storage at
  // every step.
  std::size_t quads = 0;
  for (const RichTextMarkup& record : records) {
    if (record.is_text) {
      quads += static_cast<std::size_t>(std::count_if(record.text.begin(), record.text.end(), HasQuad));
    }
  }
  vertices_.reserve(4 * quads);
  indices_.reserve(quads > 0 ? 6 * quads - 2 : 0);
}

void D3D11Text::Write(const std::u16string& run) {
  Font* font = font_;
  line_height_ = std::max(line_height_, font->height());
  const float ascender = font->ascender();
  for (const char16_t code : run) {
    if (code == u'\n') {
      if (line_height_ == 0.0f) {
        line_height_ = font->height();
      }
      ++line_count_;
      pen_.x = 0.0f;
      pen_.y += font->linegap() + line_height_;
      line_height_ = 0.0f;
      continue;
    }
    if (!HasQuad(code)) {
      continue;
    }
    const Glyph* glyph = font->GetGlyph(code);
    if (glyph == nullptr) {
      continue;
    }
    if (layout_glyphs_.size() == layout_glyphs_.capacity()) DistinctGlyphs();
    layout_glyphs_.emplace_back(font, code);
    const int q = static_cast<int>(vertices_.size() / 4);
    const float x0 = std::round(pen_.x + static_cast<float>(glyph->offset_x));
    const float y0 = std::round(pen_.y - static_cast<float>(glyph->offset_y) + ascender);
    const float x1 = x0 + static_cast<float>(glyph->width);
    const float y1 = y0 + static_cast<float>(glyph->height);
    const float z = -static_cast<float>(q);
    vertices_.push_back(GlyphVertex(x0, y0, z, glyph->s0, glyph->t0, colour_));
    vertices_.push_back(GlyphVertex(x0, y1, z, glyph->s0, glyph->t1, colour_));
    vertices_.push_back(GlyphVertex(x1, y0, z, glyph->s1, glyph->t0, colour_));
    vertices_.push_back(GlyphVertex(x1, y1, z, glyph->s1, glyph->t1, colour_));
    // One strip for the whole text: the pair (last corner of the quad before, first corner of
    // this one) joins them with degenerate triangles. Every quad starts at an even place, so
    // all keep the same winding, and nothing follows the last quad, so no index names a
    // corner past the end.
    if (q > 0) {
      indices_.push_back(4 * q - 1);
      indices_.push_back(4 * q);
    }
    for (int corner = 0; corner < 4; ++corner) {
      indices_.push_back(4 * q + corner);
    }
    pen_.x += glyph->advance_x + spacing_x_;
  }
}

void D3D11Text::AddIcon(const RichTextMarkup& record) {
  const Glyph* a = font_->GetGlyph(u'A');
  TextIcon icon;
  icon.x = pen_.x;
  icon.y = std::round(static_cast<float>(a->offset_y) + pen_.y - font_->ascender());
  icon.size = static_cast<float>(a->height);
  icon.line = line_count_;
  // The pen moves by half the icon, so the text after it overlaps its right half.
  pen_.x += static_cast<float>(a->height) + spacing_x_;
  icon.texture.reset(ContentManager::Instance()->GetOfKind<D3D11Texture>(Utf16ToUtf8(record.icon_path), "a texture"));
  icons_.push_back(icon);
}

void D3D11Text::BuildIconQuad(TextIcon& icon) {
  const float s = 2.0f * icon.size;
  icon.vertices = {FlatVertex(icon.x, icon.y, 0.0f, 0.0f), FlatVertex(icon.x, icon.y + s, 0.0f, 1.0f),
                   FlatVertex(icon.x + s, icon.y, 1.0f, 0.0f), FlatVertex(icon.x + s, icon.y + s, 1.0f, 1.0f)};
  icon.indices = {0, 1, 2, 3, 2, 1};
}

void D3D11Text::Layout(const std::vector<RichTextMarkup>& records) {
  // Measured from the pen's origin; a text without glyphs starts from nothing, 0 by 0.
  float w = vertices_.empty() ? 0.0f : vertices_.front().position.x;
  float h = vertices_.empty() ? 0.0f : vertices_.front().position.y;
  for (const Vertex& vertex : vertices_) {
    w = std::max(w, vertex.position.x);
    h = std::max(h, vertex.position.y);
  }
  for (TextIcon& icon : icons_) {
    BuildIconQuad(icon);
    w = std::max(w, icon.x + 2.0f * icon.size);
    h = std::max(h, icon.y + 2.0f * icon.size);
  }
  width_ = w;
  height_ = std::fabs(h);

  line_count_ = 0;
  if (alignment_ == static_cast<int>(TextAlignment::Left)) {
    return;
  }
  // Each line is shifted so that its right edge meets W (or is centred in W), glyphs and the
  // icons standing in it alike. A line's right edge comes from its own glyphs and icons only:
  // a line with neither has nothing to move.
  size_t quads = 0;
  size_t line_start = 0;
  const auto end_line = [&] {
    bool has_edge = quads > line_start;
    float e = has_edge ? vertices_[4 * quads - 1].position.x : 0.0f;
    for (const TextIcon& icon : icons_) {
      if (icon.line == line_count_) {
        e = has_edge ? std::max(e, icon.x + 2.0f * icon.size) : icon.x + 2.0f * icon.size;
        has_edge = true;
      }
    }
    if (has_edge && w > e) {
      int d = static_cast<int>(w - e);
      if (alignment_ == static_cast<int>(TextAlignment::Center)) {
        d /= 2;
      }
      for (size_t v = 4 * line_start; v < 4 * quads; ++v) {
        vertices_[v].position.x += static_cast<float>(d);
      }
      for (TextIcon& icon : icons_) {
        if (icon.line == line_count_) {
          for (Vertex& vertex : icon.vertices) {
            vertex.position.x += static_cast<float>(d);
          }
        }
      }
    }
    ++line_count_;
    line_start = quads;
  };
  for (const RichTextMarkup& record : records) {
    if (!record.is_text) {
      continue;
    }
    for (const char16_t code : record.text) {
      if (code == u'\n') {
        end_line();
      } else if (HasQuad(code)) {
        ++quads;
      }
    }
  }
  // The last line, an empty one after a final line feed included.
  end_line();

  const float move = alignment_ == static_cast<int>(TextAlignment::Right) ? -w : -w * 0.5f;
  for (Vertex& vertex : vertices_) {
    vertex.position.x += move;
  }
  for (TextIcon& icon : icons_) {
    for (Vertex& vertex : icon.vertices) {
      vertex.position.x += move;
    }
  }
}

void D3D11Text::BuildBuffers() {
  if (vertices_.empty()) {
    // Nothing to draw (only line feeds, icons or empty styles): no buffer at all.
    glyph_buffer_ = SharedPtr<D3D11VertexBuffer>();
  } else if (!glyph_buffer_.empty() && glyph_buffer_->vertices().size() == vertices_.size() &&
             glyph_buffer_->indices().size() == indices_.size()) {
    // Texts re-set every frame mostly keep their length (a counter, a score): rewriting the
    // buffers in place spares making new ones.
    // The buffer takes the lists over: a long text is kept once, not twice.
    glyph_buffer_->Update(std::move(vertices_), std::move(indices_), false);
  } else {
    if (vertices_.size() * sizeof(Vertex) >= kLongTextListBytes) {
      // The text's other forms, freed just before, would stay resident beside OpenGL's copy.
      AllocatedMemory::ReturnFreedPages();
    }
    glyph_buffer_ = SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
    glyph_buffer_->Create(std::move(vertices_), std::move(indices_), false);
    glyph_buffer_->set_topology(kTriangleStrip);
  }
  for (TextIcon& icon : icons_) {
    icon.buffer = SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
    icon.buffer->Create(icon.vertices, icon.indices, false);
  }
}

}  // namespace moxtrell
