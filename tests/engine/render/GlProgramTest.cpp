#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/GlProgram.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition.xy;
  gl_Position = vec4(aPosition, 1.0);
}
)";
const char* const kFragment = R"(
in vec2 vUv;
out vec4 outColor;
void main() { outColor = vec4(vUv, 0.0, 1.0); }
)";

// A program is compiled and linked when started and only checked later: what
// went wrong must still be told, naming the program and the stage, and only
// when checked.
TEST(GlProgramTest, ACheckNamesTheStageThatFailed) {
  REQUIRE_GPU();
  struct Case {
    const char* what;
    std::string vertex, fragment;
    std::string said;  // "" when it builds
  };
  const Case cases[] = {
      {"both fine", kVertex, kFragment, ""},
      {"vertex shader", "void main() { gl_Position = undefinedThing; }", kFragment,
       "shader test (vertex): "},
      {"fragment shader", kVertex, "out vec4 outColor;\nvoid main() { outColor = 1; }",
       "shader test (fragment): "},
      {"the link", kVertex,
       "in vec3 vMissing;\nout vec4 outColor;\nvoid main() { outColor = vec4(vMissing, 1.0); }",
       "shader test (link): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GlProgram p = eng::GlProgram::Start("test", c.vertex, c.fragment);
    std::string said;
    try {
      p.Check();
    } catch (const std::runtime_error& e) {
      said = e.what();
    }
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
      EXPECT_NE(p.id(), 0u);
      EXPECT_NO_THROW(p.Check());  // once checked, a second check does nothing
    } else {
      EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
      EXPECT_GT(said.size(), c.said.size()) << "the driver's log is missing";
      EXPECT_EQ(p.id(), 0u);
    }
  }
  // The one-step form throws the same from its constructor.
  EXPECT_THROW(eng::GlProgram("test", kVertex, "void main() { nonsense; }"), std::runtime_error);
}

}  // namespace
