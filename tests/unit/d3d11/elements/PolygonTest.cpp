// Polygons made by script, looked at from the engine side: the vertex records the script
// functions build, and the tangents their buffer computes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "d3d11/elements/D3D11Polygon.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

// Runs the script and gives the polygon it left in the global "polygon".
D3D11Polygon* ScriptPolygon(const std::string& source) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  Logged([&] { state->CompileRuntime("var polygon = new Polygon();\n" + source, "polygon_test.js"); });
  v8::Local<v8::Value> value;
  if (!state->Global()->Get(state->context(), state->NewString("polygon")).ToLocal(&value)) {
    return nullptr;
  }
  return JSWrapper::GetPointer<D3D11Polygon>(value);
}

void ExpectFloats(const float* actual, std::initializer_list<float> expected, const char* what) {
  int k = 0;
  for (const float& value : expected) {
    EXPECT_FLOAT_EQ(actual[k], value) << what << " component " << k;
    ++k;
  }
}

TEST(Polygon, ScriptVerticesCarryEveryValueAndTheDefaultTangentFrame) {
  v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
  D3D11Polygon* polygon = ScriptPolygon(
      "polygon.addVertex(1, 2, 3, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0, 0, 1);\n"
      "polygon.addVertex(4, 5, 6, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0);\n"
      "polygon.addVertex(7, 8, 9, 1, 1, 1, 1, 1, 0, 1, 0, 0, 'not a number');\n"
      "[0, 1, 2].forEach(function (i) { polygon.addIndex(i); });\n"
      "polygon.create();");
  ASSERT_NE(polygon, nullptr);
  D3D11VertexBuffer* buffer = polygon->vertex_buffer();
  ASSERT_TRUE(buffer->valid());
  ASSERT_EQ(buffer->vertices().size(), 3u);
  const Vertex& first = buffer->vertices()[0];
  ExpectFloats(&first.position.x, {1, 2, 3, 1}, "position");
  ExpectFloats(&first.colour.x, {0.1f, 0.2f, 0.3f, 0.4f}, "colour");
  ExpectFloats(&first.tex_coords.x, {0.5f, 0.6f}, "texture coordinate");
  ExpectFloats(&first.normal.x, {0, 0, 1}, "normal");
  ExpectFloats(&first.tangent.x, {1, 0, 0}, "default tangent");
  ExpectFloats(&first.bitangent.x, {0, 1, 0}, "default bitangent");
  const Vertex& second = buffer->vertices()[1];
  ExpectFloats(&second.tangent.x, {0, 0, 1}, "given tangent");
  ExpectFloats(&second.bitangent.x, {1, 0, 0}, "given bitangent");
  // An optional value that is not a number takes its default.
  ExpectFloats(&buffer->vertices()[2].tangent.x, {1, 0, 0}, "tangent after a string");
}

TEST(Polygon, TangentsOfADiscStayFinite) {
  v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
  // A disc of 40 triangles around one centre, its texture mapped on: the centre's sum of
  // tangents grows as 40 to the 40th and overflows.
  D3D11Polygon* polygon = ScriptPolygon(
      "polygon.addVertex(0, 0, 0, 1, 1, 1, 1, 0.5, 0.5, 0, 0, 1);\n"
      "for (var k = 0; k < 40; k++) {\n"
      "  var c = Math.cos(2 * Math.PI * k / 40), s = Math.sin(2 * Math.PI * k / 40);\n"
      "  polygon.addVertex(c, s, 0, 1, 1, 1, 1, 0.5 + 0.5 * c, 0.5 + 0.5 * s, 0, 0, 1);\n"
      "  polygon.addIndex(0); polygon.addIndex(1 + k); polygon.addIndex(1 + (k + 1) % 40);\n"
      "}\n"
      "polygon.create(true);");
  ASSERT_NE(polygon, nullptr);
  D3D11VertexBuffer* buffer = polygon->vertex_buffer();
  ASSERT_TRUE(buffer->valid());
  for (const Vertex& vertex : buffer->vertices()) {
    for (const float* v : {&vertex.tangent.x, &vertex.bitangent.x}) {
      EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]));
    }
  }
}

}  // namespace
}  // namespace moxtrell::test
