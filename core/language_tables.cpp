/*
 * Holds the fixed word lists of the BASIC front end, the expression compiler, the code generators
 * and the editor, and builds the two operator tables once, at static initialisation. The operator
 * tables line up by index: the token at index i binds with the priority at index i, so an entry
 * added to one needs its partner at the same index in the other.
 */
#include "core/language_tables.h"

namespace core {

// The normaliser replaces a word that equals an entry here, in any case, with the lower-case token
// "_*entry*_". It takes the first entry of the word's length that matches. IsLabelName refuses
// every entry as a label name. "#" counts as a word character, so the "#" directives are tokenised
// too.
const std::array<String, 91> g_keywords = {
    u"#SetVarAddress", u"#Target", u"#LenStrings", u"#Imports", u"#ImportMusicPlayer",
    u"#ImportEffectPlayer", u"IncludeFile", u"CallPage", u"JumpPage", u"AsmLine", u"Goto",
    u"Gosub", u"Return", u"Dim", u"At", u"As", u"Cls", u"Screen", u"Setpage", u"DrawXBlock",
    u"DrawBlock", u"DrawNumber", u"AddNumber", u"GetAddressLine", u"GetAddressVar", u"GetDate",
    u"GetTime", u"GetDate", u"GetFiles", u"GetFileName", u"SetPalette", u"SetVDP", u"Color",
    u"Color=", u"Locate", u"Print", u"Pset", u"Circle", u"Paint", u"Line", u"Copy", u"Vpoke",
    u"Poke", u"PutSprite", u"For", u"Step", u"Next", u"If", u"Then", u"Else", u"DataB", u"DataF",
    u"DataI", u"DataS", u"ReadB", u"ReadF", u"ReadI", u"ReadS", u"Restore", u"To", u"Out",
    u"SetVdp", u"DrawText", u"GetPoint", u"SetScroll", u"Sound", u"SaveData", u"LoadData",
    u"LoadDataToVram", u"SaveDataFromVram", u"CopyRamToVram", u"CopyVramToRam", u"ReadSector",
    u"WriteSector", u"GetCollision", u"SetAttrSprites", u"SetColorSprite", u"SetSpriteAddress",
    u"DrawAttrSprites", u"DrawColorSprites", u"DrawPatternSprites", u"SetVarsPage",
    u"SetPaletteFromLabel", u"LoadMusic", u"PlayMusic", u"PauseMusic", u"ResumeMusic",
    u"StartInterrupt", u"StopInterrupt", u"LoadEffect", u"PlayEffect",
};

// MakeOperatorTokens gives each of these 22 names a code, kFirstBuiltinCode + i for index i, so
// their count and order have to stay in step with it.
const std::array<String, 22> g_builtinFunctionNames = {
    u"TAN", u"ATN", u"COS", u"SIN", u"SQR", u"ABS", u"INT", u"RND", u"VPEEK", u"STICK", u"STRIG",
    u"PEEK", u"GETCHAR", u"GETKEY", u"VAL", u"ASC", u"STR", u"CHR", u"HEX", u"INP", u"VDP",
    u"PAD",
};

const std::array<String, 9> g_operatorList = {u"*", u"/", u"+", u"&", u"%", u"|", u"~", u"^", u"-"};

// Layout of the 32 tokens: indexes 0 to 8 hold the two-operand operators, 9 to 30 one code per
// built-in function (TAN's at 9, PAD's at 30), and 31 the array-element code; 9 + 22 + 1 fills all
// 32.
static std::array<String, 32> MakeOperatorTokens() {
  std::array<String, 32> t = {u"%", u"&", u"|", u"~", u"^", u"*", u"/", u"+", u"-"};
  for (int i = 0; i < 22; ++i) t[static_cast<size_t>(9 + i)] = String(1, static_cast<char16_t>(kFirstBuiltinCode + i));
  t[31] = String(1, kArrayElementCode);
  return t;
}
const std::array<String, 32> g_operatorTokens = MakeOperatorTokens();

static std::array<int, 32> MakeOperatorPriorities() {
  // From the tightest binding: % & | ~ at 5, ^ at 4, * and / at 3, + and - at 2. The indexes after
  // 8 start as 0, and the loop below raises them.
  std::array<int, 32> p{5, 5, 5, 5, 4, 3, 3, 2, 2};
  // Built-in calls and array elements bind at 10, tighter than every operator, so a call or
  // element is applied before any operator around it.
  for (int i = 9; i < 32; ++i) p[static_cast<size_t>(i)] = 10;
  return p;
}
const std::array<int, 32> g_operatorPriorities = MakeOperatorPriorities();

// Each mark is one character, so a two-character comparator such as >= takes one position in a
// marked condition.
const String g_markEqual(1, u'\u4E20');
const String g_markNotEqual(1, u'\u4E21');
const String g_markGreaterEqual(1, u'\u4E22');
const String g_markLessEqual(1, u'\u4E23');
const String g_markLess(1, u'\u4E24');
const String g_markGreater(1, u'\u4E25');
const String g_markOr(1, u'\u4E2A');
const String g_markAnd(1, u'\u4E2B');
const String g_markXor(1, u'\u4E2C');

const String g_crlf = u"\r\n";
// NewUniqueLabel appends the label counter to this prefix: counter 7 gives label_7.
const String g_labelPrefix = u"label_";
const String g_condLabelPrefix = u"cond_";
const String g_forLabelPrefix = u"fornext_";

// This list covers more than the front end's list: it also has the type words, the built-in names
// in mixed case, the logic words and EndIf.
const std::array<String, 119> g_editorBasicKeywords = {
    u"SetVarAddress", u"LenStrings", u"Imports", u"IncludeFile", u"ImportMusicPlayer",
    u"ImportEffectPlayer", u"CallPage", u"JumpPage", u"AsmLine", u"Goto", u"Gosub", u"Return",
    u"Dim", u"At", u"As", u"Cls", u"Screen", u"SetPage", u"DrawXBlock", u"DrawBlock",
    u"DrawNumber", u"AddNumber", u"GetAddressLine", u"GetAddressVar", u"GetDate", u"GetTime",
    u"GetDate", u"GetFiles", u"GetFileName", u"SetPalette", u"SetVDP", u"Color", u"Color=",
    u"Locate", u"Print", u"Pset", u"Circle", u"Paint", u"Line", u"Copy", u"Vpoke", u"Poke",
    u"SetVdp", u"PutSprite", u"For", u"Step", u"Next", u"If", u"EndIf", u"Then", u"Else",
    u"DataB", u"DataF", u"DataI", u"DataS", u"ReadB", u"ReadF", u"ReadI", u"ReadS", u"Restore",
    u"To", u"DrawText", u"Byte", u"Int", u"Float", u"String", u"Tan", u"Atn", u"Cos", u"Sin",
    u"Sqr", u"Abs", u"Rnd", u"Vpeek", u"BASE", u"Vdp", u"Inp", u"Stick", u"Strig", u"Pad",
    u"Peek", u"GetChar", u"GetKey", u"Val", u"Asc", u"Str", u"Chr", u"Hex", u"And", u"Or", u"Xor",
    u"GetPoint", u"SetScroll", u"Sound", u"LoadMusic", u"PlayMusic", u"PauseMusic",
    u"ResumeMusic", u"StartInterrupt", u"StopInterrupt", u"LoadEffect", u"PlayEffect",
    u"SaveData", u"LoadData", u"LoadDataToVram", u"SaveDataFromVram", u"CopyRamToVram",
    u"CopyVramToRam", u"ReadSector", u"WriteSector", u"GetCollision", u"SetAttrSprites",
    u"SetColorSprite", u"SetSpriteAddress", u"DrawAttrSprites", u"DrawColorSprites",
    u"DrawPatternSprites", u"SetVarsPage", u"SetPaletteFromLabel",
};

// Assembly mnemonics and assembler directives; "jr z" is a single entry, blank included.
const std::array<String, 75> g_editorAsmKeywords = {
    u"nop", u"ld", u"inc", u"dec", u"rlca", u"ex", u"add", u"rrca", u"djnz", u"rla", u"jr",
    u"jr z", u"rra", u"daa", u"cpl", u"scf", u"ccf", u"halt", u"adc", u"sub", u"sbc", u"and",
    u"xor", u"or", u"cp", u"ret", u"pop", u"jp", u"call", u"push", u"rst", u"out", u"exx", u"in",
    u"di", u"ei", u"neg", u"retn", u"im", u"reti", u"rrd", u"rld", u"ldi", u"cpi", u"ini",
    u"outi", u"ldd", u"cpd", u"ind", u"outd", u"ldir", u"cpir", u"inir", u"otir", u"lddr",
    u"cpdr", u"indr", u"otdr", u"rlc", u"rrc", u"rl", u"rr", u"sla", u"sra", u"bit", u"res",
    u"set", u"srl", u"sll", u"equ", u"org", u"defb", u"defw", u"defs", u"include",
};

}  // namespace core
