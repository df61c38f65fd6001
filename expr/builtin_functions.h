#pragma once
// Code of one built-in call step, DEST=NAME(argument): the frame that types
// the operands and dispatches on the name, and the blocks of the function
// families (numeric, memory, input, conversion), each in its own file.
#include <initializer_list>

#include "expr/codegen_helpers.h"
#include "platform/text.h"

namespace expr {

// The assembly lines (each ended by CR LF) that give the destination the
// value of NAME(argument); "" after an error or for a pair of types the
// function does not handle. Adds the library files the code calls.
String CompileBuiltinFunction(const String& destination, const String& argument,
                              const String& name);

namespace builtin {

// Operand lookups give literals these codes.
constexpr int kQuoted = core::kQuotedLiteralType;
constexpr int kNumber = core::kNumericLiteralType;

// The float argument cell, its high word, and the float result cell.
extern const String kFloatArgCell;
extern const String kFloatArgCellHigh;
extern const String kFloatResultCell;

// Library files shared by several families.
extern const String kLibF32ToI16;
extern const String kLibI16ToF32;

// The inputs of one step with their assembly operands, and the code so far.
struct Step {
  int destType = 0, argType = 0;
  String dest, destHigh;  // operand of the destination and of its second word
  String arg, argHigh;    // the same for the argument ("" for a literal)
  String literal;         // the argument text itself
  String code;

  void Emit(std::initializer_list<String> lines);
  // The 16-bit value of the leading integer of the literal, in decimal.
  String N() const;
  // Its low byte, in decimal.
  String Byte0() const;
  // The low and high words of the literal's single-precision bits.
  String Lo() const;
  String Hi() const;

  // A BYTE, INT or FLOAT destination.
  bool NumericDest() const { return IsNumberVariable(destType); }
  // A BYTE, INT or FLOAT variable or a numeric literal as the argument.
  bool NumericArg() const { return IsNumberVariable(argType) || argType == kNumber; }
  static bool IsNumberVariable(int t) { return t == kByteType || t == kIntType || t == kFloatType; }
};

// The standard shapes. The loads handle BYTE, INT, FLOAT and numeric-literal
// arguments, the stores BYTE, INT and FLOAT destinations; each adds the
// conversion routine it calls.
void LoadHL(Step& s);                            // 16-bit argument value into HL
void LoadA(Step& s);                             // its low 8 bits into A
void StoreA(Step& s, bool highFirst = false);    // A into the destination
void StoreHL(Step& s);                           // HL into the destination
// For the families that list the conversions by destination first.
void RequireDestThenArgConversions(const Step& s);

// Numeric functions.
void FloatFunction(Step& s, const String& call, const String& lib);
void IntFunction(Step& s);
void RndFunction(Step& s);
// Memory, VRAM and port reads.
void PeekFunction(Step& s);
void VpeekFunction(Step& s);
void VdpFunction(Step& s);
void InpFunction(Step& s);
// Controllers and keyboard.
void JoystickFunction(Step& s, const String& biosCall);
void GetcharFunction(Step& s);
void GetkeyFunction(Step& s);
// Conversions between numbers and texts.
void ValFunction(Step& s);
void AscFunction(Step& s);
void ChrFunction(Step& s);
void HexFunction(Step& s);
void StrFunction(Step& s);

}  // namespace builtin
}  // namespace expr
