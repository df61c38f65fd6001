// Statement code of the graphics and sprite statements run on the Z80: the
// inline rectangle test of GETCOLLISION over a truth table, and the registers
// that reach a runtime routine when a later operand's code needs registers of
// its own (the routines are replaced by stubs that store what they receive).
#include <cstdint>
#include <string>
#include <vector>

#include "statements/collision.h"
#include "statements/points.h"
#include "statements/sprites.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// What a stub routine received, stored in the library's RAM.
constexpr uint16_t kGotHL = 0xC7A0, kGotDE = 0xC7A2, kGotA = 0xC7A4, kGotIX = 0xC7A6, kGotB = 0xC7A8;
const String kStoreRegisters =
    u"ld ($C7A0),hl\r\nld ($C7A2),de\r\nld ($C7A4),a\r\nld ($C7A6),ix\r\nld a,b\r\nld ($C7A8),a\r\nret\r\n";

String Wide(const std::string& text) { return platform::WidenBytes(text); }

class GraphicsExecTest : public GeneratedCodeTest {
 protected:
  // The statement's code with stubs for the graphics routines it calls; the
  // graphics library files are left out, the float library stays.
  bool LoadWithStubs(const String& code, std::initializer_list<const char16_t*> routines,
                     const String& stubBody = kStoreRegisters) {
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
    std::vector<String> kept;
    for (int i = 0; i < core::g_libraryFileCount; ++i)
      if (!core::StartsWith(core::g_libraryFiles[i], u"func\\msx\\")) kept.push_back(core::g_libraryFiles[i]);
    core::g_libraryFileCount = 0;
    for (const String& file : kept) core::RequireLibraryFile(file);
    String stubs;
    for (const char16_t* routine : routines) stubs += String(routine) + u":\r\n" + stubBody;
    if (!Load(code + u"ret\r\n" + stubs)) return false;
    M().AllowWrites(0xFCB3, 0xFCBA);  // GXPOS, GYPOS, GRPACX, GRPACY
    return true;
  }
};

struct Rectangles {
  int x1, y1, w1, h1, x2, y2, w2, h2;
  bool Overlap() const { return x1 + w1 >= x2 && x2 + w2 >= x1 && y1 + h1 >= y2 && y2 + h2 >= y1; }
};

// Touching edges, one unit apart, sums past 255 and, for INT, negative
// positions off the screen's left edge.
const Rectangles kByteCases[] = {
    {10, 10, 8, 8, 18, 12, 8, 8},  {10, 10, 8, 8, 19, 12, 8, 8},   {18, 12, 8, 8, 10, 10, 8, 8},
    {19, 12, 8, 8, 10, 10, 8, 8},  {10, 10, 8, 8, 12, 18, 8, 8},   {10, 10, 8, 8, 12, 19, 8, 8},
    {250, 0, 16, 16, 252, 4, 8, 8}, {252, 4, 8, 8, 250, 0, 16, 16}, {250, 200, 16, 16, 0, 0, 8, 8},
    {0, 0, 255, 255, 255, 255, 1, 1}, {100, 100, 0, 0, 100, 100, 0, 0}, {0, 250, 8, 16, 4, 252, 8, 8},
};
const Rectangles kIntCases[] = {
    {-10, 0, 16, 16, 0, 4, 8, 8},   {-20, 0, 16, 16, 0, 4, 8, 8},   {0, 4, 8, 8, -10, 0, 16, 16},
    {0, -30, 8, 8, 0, -25, 8, 8},   {0, -30, 8, 8, 0, -21, 8, 8},   {300, 300, 32, 32, 331, 320, 8, 8},
    {300, 300, 32, 32, 333, 320, 8, 8}, {-32000, -5, 10, 10, -31995, 0, 10, 10},
    {1000, 0, 8, 8, -1000, 0, 8, 8},
};

TEST_F(GraphicsExecTest, CollisionOfByteRectangles) {
  String code = statements::CompileGetCollisionStatement(
      u"_*getcollision*_ A,BA(1),BA(2),BA(3),BA(4),BA(5),BA(6),BA(7),BA(8)");
  ASSERT_TRUE(LoadWithStubs(code, {}));
  for (const Rectangles& r : kByteCases) {
    const int values[] = {r.x1, r.y1, r.w1, r.h1, r.x2, r.y2, r.w2, r.h2};
    for (int i = 0; i < 8; ++i)
      M().Poke(AddressOf("BA(" + std::to_string(i + 1) + ")"), static_cast<uint8_t>(values[i]));
    M().Poke(AddressOf("B"), 0x5A);
    Run();
    EXPECT_EQ(M().Peek(AddressOf("A")), r.Overlap() ? 255 : 0)
        << r.x1 << "," << r.y1 << " " << r.w1 << "x" << r.h1 << " / " << r.x2 << "," << r.y2;
    EXPECT_EQ(M().Peek(AddressOf("B")), 0x5A);
  }
}

TEST_F(GraphicsExecTest, CollisionOfIntRectangles) {
  String code = statements::CompileGetCollisionStatement(
      u"_*getcollision*_ I,IA(1),IA(2),IA(3),IA(4),IA(5),IA(6),IA(7),IA(8)");
  ASSERT_TRUE(LoadWithStubs(code, {}));
  for (const Rectangles& r : kIntCases) {
    const int values[] = {r.x1, r.y1, r.w1, r.h1, r.x2, r.y2, r.w2, r.h2};
    for (int i = 0; i < 8; ++i)
      M().PokeWord(AddressOf("IA(" + std::to_string(i + 1) + ")"), static_cast<uint16_t>(values[i]));
    M().PokeWord(AddressOf("I"), 0x1234);
    Run();
    EXPECT_EQ(M().PeekWord(AddressOf("I")), r.Overlap() ? 255 : 0)
        << r.x1 << "," << r.y1 << " " << r.w1 << "x" << r.h1 << " / " << r.x2 << "," << r.y2;
  }
}

TEST_F(GraphicsExecTest, CollisionOfLiterals) {
  for (const Rectangles& r : {kByteCases[0], kByteCases[1], kByteCases[6]}) {
    SetUp();
    std::string args;
    for (int v : {r.x1, r.y1, r.w1, r.h1, r.x2, r.y2, r.w2, r.h2}) args += "," + std::to_string(v);
    ASSERT_TRUE(LoadWithStubs(statements::CompileGetCollisionStatement(u"_*getcollision*_ A" + Wide(args)), {}));
    Run();
    EXPECT_EQ(M().Peek(AddressOf("A")), r.Overlap() ? 255 : 0) << args;
  }
}

// X = 7.5 and Y = 9.25: float operands whose code runs the float library.
class HeldRegisters : public GraphicsExecTest {
 protected:
  void Values() {
    PokeFloat(AddressOf("X"), 7.5f);
    PokeFloat(AddressOf("Y"), 9.25f);
  }
};

TEST_F(HeldRegisters, CircleKeepsTheRadius) {
  ASSERT_TRUE(LoadWithStubs(statements::CompileCircleStatement(u"_*circle*_ (100,Y),X*4,X+1"), {u"func_circle"}));
  Values();
  Run();
  EXPECT_EQ(M().PeekWord(kGotHL), 30);
  EXPECT_EQ(M().PeekWord(kGotDE), 100);
  EXPECT_EQ(M().Peek(kGotA), 8);
  EXPECT_EQ(M().PeekWord(0xFCB9), 9);
}

// The colour of SetColorSprite is a byte: -2 is loaded as the word $FFFE,
// both of whose bytes must survive the plane's float code.
TEST_F(HeldRegisters, SpriteTablesKeepHLDAndIX) {
  ASSERT_TRUE(LoadWithStubs(statements::CompileSetColorSpriteStatement(u"_*setcolorsprite*_ X,-2"),
                            {u"func_setcolorsprite"}));
  Values();
  Run();
  EXPECT_EQ(M().PeekWord(kGotHL), 0xFFFE);
  EXPECT_EQ(M().Peek(kGotA), 7);

  for (const char16_t* line : {u"_*drawpatternsprites*_ X,300,Y", u"_*drawcolorsprites*_ X,300,Y"}) {
    SetUp();
    ASSERT_TRUE(LoadWithStubs(statements::CompileDrawPatternSpritesStatement(line) +
                                  statements::CompileDrawColorSpritesStatement(line),
                              {u"func_drawpatternsprites", u"func_drawcolorsprites"}));
    Values();
    Run();
    EXPECT_EQ(M().PeekWord(kGotHL), 300);
    EXPECT_EQ(M().Peek(kGotDE + 1), 9);  // D
    EXPECT_EQ(M().Peek(kGotA), 7);
  }

  SetUp();
  ASSERT_TRUE(LoadWithStubs(statements::CompileSetAttrSpritesStatement(u"_*setattrsprites*_ 1000,X*100,Y"),
                            {u"func_setattrsprites"}));
  Values();
  Run();
  EXPECT_EQ(M().PeekWord(kGotIX), 1000);
  EXPECT_EQ(M().PeekWord(kGotHL), 750);
  EXPECT_EQ(M().Peek(kGotB), 9);
}

// The routine leaves the colour in HL; each type takes its own store.
TEST_F(HeldRegisters, GetPointStoresByType) {
  const String colour = u"ld hl,9\r\nret\r\n";
  for (const char* target : {"A", "I", "X", "BA(J)"}) {
    SetUp();
    String code = statements::CompileGetPointStatement(u"_*getpoint*_ " + Wide(target) + u",10,20");
    ASSERT_TRUE(LoadWithStubs(code, {u"func_point_new"}, colour)) << target;
    M().Poke(AddressOf("B"), 0x5A);
    M().PokeWord(AddressOf("J"), 3);
    PokeFloat(AddressOf("X"), -1.0f);
    Run();
    if (target[0] == 'A') {
      EXPECT_EQ(M().Peek(AddressOf("A")), 9);
    } else if (target[0] == 'I') {
      EXPECT_EQ(M().PeekWord(AddressOf("I")), 9);
    } else if (target[0] == 'X') {
      EXPECT_EQ(PeekFloat(AddressOf("X")), 9.0f);
    } else {
      EXPECT_EQ(M().Peek(AddressOf("BA(3)")), 9);
      EXPECT_EQ(M().Peek(AddressOf("BA(4)")), 0);
    }
    EXPECT_EQ(M().Peek(AddressOf("B")), 0x5A) << target;
  }
}

}  // namespace
}  // namespace runtime_bench
