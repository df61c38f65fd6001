/*
 * Turns one statement line of the normalised source into assembly text by finding the statement
 * token it holds and handing the line to that statement's compiler. CompileStatement first
 * rewrites numbers written in exponent notation as plain decimals. It then scans kStatements in
 * order, and Dispatch checks that the word starts the line before compiling it. A line with no
 * token but with "=" goes to the assignment compiler, and anything else gets an error that names
 * the likely slip: On ... Goto, Let, a keyword used as a label, or a misspelt word. The player
 * directives compile to no code and only set g_musicPlayerImported and g_effectPlayerImported,
 * which NoteMainPagePlayers may set for the whole main page before its lines are compiled.
 */
#include "driver/dispatcher.h"

#include "core/compiler_names.h"
#include "core/dim.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/scanner.h"
#include "core/page_switch.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/collision.h"
#include "statements/colors.h"
#include "statements/copy.h"
#include "statements/data.h"
#include "statements/data_files.h"
#include "statements/date_time.h"
#include "statements/directory.h"
#include "statements/disk_sectors.h"
#include "statements/for_next.h"
#include "statements/if_else.h"
#include "statements/effects.h"
#include "statements/jumps.h"
#include "statements/line.h"
#include "statements/machine.h"
#include "statements/music.h"
#include "statements/points.h"
#include "statements/print.h"
#include "statements/read_restore.h"
#include "statements/screen.h"
#include "statements/sprites.h"
#include "statements/vdp_memory.h"
#include "statements/vram_blocks.h"

namespace driver {

using namespace core;

namespace {

// Compiler entries are compiled only when their token starts the line, while FixedCode entries
// skip that check in Dispatch. MusicFlag and EffectFlag entries compile nothing and only set the
// player flags in CompileStatement.
enum class Kind { Compiler, FixedCode, MusicFlag, EffectFlag };

struct Statement {
  // The statement word as the normalised source marks it, "_*word*_". It is matched anywhere in
  // the line, and the closing "*_" keeps "_*setpalette*_" from matching inside
  // "_*setpalettefromlabel*_".
  const char16_t* token;
  StatementCompiler compile;  // null while the statement has no compiler yet
  Kind kind = Kind::Compiler;
};

// Tested in this order; the first token found anywhere in the line decides.
const Statement kStatements[] = {
    {u"_*#setvaraddress*_", CompileSetVarAddressDirective},
    {u"_*#lenstrings*_", CompileLenStringsDirective},
    {u"_*#imports*_", CompileImportsDirective},
    {u"_*#importmusicplayer*_", nullptr, Kind::MusicFlag},
    {u"_*#importeffectplayer*_", nullptr, Kind::EffectFlag},
    {u"_*includefile*_", CompileIncludeFileStatement},
    {u"_*callpage*_", CompileCallPageStatement},
    {u"_*jumppage*_", CompileJumpPageStatement},
    {u"_*poke*_", statements::CompilePokeStatement},
    {u"_*dim*_", CompileDimStatement},
    {u"_*goto*_", statements::CompileGotoStatement},
    {u"_*gosub*_", statements::CompileGosubStatement},
    {u"_*return*_", statements::CompileReturnStatement},
    {u"_*else*_", statements::CompileElseStatement},
    {u"_*if*_", statements::CompileIfStatement},
    {u"_*endif*_", statements::CompileEndIfStatement},
    {u"_*for*_", statements::CompileForStatement},
    {u"_*next*_", statements::CompileNextStatement},
    {u"_*print*_", statements::CompilePrintStatement},
    {u"_*cls*_", statements::CompileClsStatement},
    {u"_*setvdp*_", statements::CompileSetVdpStatement},
    {u"_*vpoke*_", statements::CompileVpokeStatement},
    {u"_*screen*_", statements::CompileScreenStatement},
    {u"_*locate*_", statements::CompileLocateStatement},
    {u"_*setscroll*_", statements::CompileSetScrollStatement},
    {u"_*setpage*_", statements::CompileSetPageStatement},
    {u"_*copy*_", statements::CompileCopyStatement},
    {u"_*color*_", statements::CompileColorStatement},
    {u"_*circle*_", statements::CompileCircleStatement},
    {u"_*paint*_", statements::CompilePaintStatement},
    {u"_*pset*_", statements::CompilePsetStatement},
    {u"_*getpoint*_", statements::CompileGetPointStatement},
    {u"_*putsprite*_", statements::CompilePutSpriteStatement},
    {u"_*setpalettefromlabel*_", statements::CompileSetPaletteFromLabelStatement},
    {u"_*setpalette*_", statements::CompileSetPaletteStatement},
    {u"_*line*_", statements::CompileLineStatement},
    {u"_*drawtext*_", statements::CompileDrawTextStatement},
    {u"_*getfiles*_", statements::CompileGetFilesStatement},
    {u"_*getfilename*_", statements::CompileGetFileNameStatement},
    {u"_*restore*_", statements::CompileRestoreStatement},
    {u"_*datab*_", statements::CompileDataBytesStatement},
    {u"_*readb*_", statements::CompileReadByteStatement},
    {u"_*dataf*_", statements::CompileDataFloatsStatement},
    {u"_*readf*_", statements::CompileReadFloatStatement},
    {u"_*datai*_", statements::CompileDataIntsStatement},
    {u"_*readi*_", statements::CompileReadIntStatement},
    {u"_*datas*_", statements::CompileDataStringsStatement},
    {u"_*reads*_", statements::CompileReadStringStatement},
    {u"_*drawxblock*_", statements::CompileDrawXBlockStatement},
    {u"_*drawblock*_", statements::CompileDrawBlockStatement},
    {u"_*getaddressline*_", statements::CompileGetAddressLineStatement},
    {u"_*getaddressvar*_", statements::CompileGetAddressVarStatement},
    {u"_*gettime*_", statements::CompileGetTimeStatement},
    {u"_*getdate*_", statements::CompileGetDateStatement},
    {u"_*asmline*_", statements::CompileAsmLineStatement},
    {u"_*sound*_", statements::CompileSoundStatement},
    {u"_*savedata*_", statements::CompileSaveDataStatement},
    {u"_*loaddata*_", statements::CompileLoadDataStatement},
    {u"_*loaddatatovram*_", statements::CompileLoadDataToVramStatement},
    {u"_*savedatafromvram*_", statements::CompileSaveDataFromVramStatement},
    {u"_*copyramtovram*_", statements::CompileCopyRamToVramStatement},
    {u"_*copyvramtoram*_", statements::CompileCopyVramToRamStatement},
    {u"_*readsector*_", statements::CompileReadSectorStatement},
    {u"_*writesector*_", statements::CompileWriteSectorStatement},
    {u"_*getcollision*_", statements::CompileGetCollisionStatement},
    {u"_*setattrsprites*_", statements::CompileSetAttrSpritesStatement},
    {u"_*setcolorsprite*_", statements::CompileSetColorSpriteStatement},
    {u"_*setspriteaddress*_", statements::CompileSetSpriteAddressStatement},
    {u"_*drawattrsprites*_", statements::CompileDrawAttrSpritesStatement},
    {u"_*drawcolorsprites*_", statements::CompileDrawColorSpritesStatement},
    {u"_*drawpatternsprites*_", statements::CompileDrawPatternSpritesStatement},
    {u"_*setvarspage*_", statements::CompileSetVarsPageStatement},
    {u"_*loadmusic*_", statements::CompileLoadMusicStatement},
    {u"_*playmusic*_", statements::CompilePlayMusicStatement},
    {u"_*pausemusic*_", statements::CompilePauseMusicStatement, Kind::FixedCode},
    {u"_*resumemusic*_", statements::CompileResumeMusicStatement, Kind::FixedCode},
    {u"_*startinterrupt*_", statements::CompileStartInterruptStatement},
    {u"_*stopinterrupt*_", statements::CompileStopInterruptStatement, Kind::FixedCode},
    {u"_*loadeffect*_", statements::CompileLoadEffectStatement},
    {u"_*playeffect*_", statements::CompilePlayEffectStatement},
};

// "_*print*_" -> "PRINT", for messages.
String KeywordOfToken(const String& token) { return ToUpper(token.substr(2, token.size() - 4)); }

// The word of another BASIC that starts the line ("On", "Let"), followed by
// a blank.
bool StartsWithWord(const String& line, const String& word) {
  // Only the line's prefix is upper-cased, so the word must be passed in upper case. The line must
  // be longer than the word, and the next character must be a blank or control character, so "On
  // A" matches "ON" while "One = 1" and a bare "On" do not.
  return line.size() > word.size() && ToUpper(line.substr(0, word.size())) == word && line[word.size()] <= u' ';
}

// On A Goto Done of other BASICs: what this language writes instead.
String MisplacedWordMessage(const String& token, const String& line) {
  // The text of error 1 is returned as it is unless the line is a Goto or Gosub that starts with
  // On.
  const String syntax = ErrorMessageText(1);
  const bool jump = token == u"_*goto*_" || token == u"_*gosub*_";
  if (!jump || !StartsWithWord(line, u"ON")) return syntax;
  // The token is always found, because Dispatch reaches here only for a line that contains it.
  // Example: "On A _*goto*_ 10,20" gives at = 5, value "A" (the text between On and the token) and
  // target "10" (the text after the token up to the first comma).
  const size_t at = line.find(token);
  const String value = Trim(line.substr(2, at - 2));
  String target = Trim(line.substr(at + token.size()));
  target = Trim(target.substr(0, target.find(u',')));
  // In label mode 0 a leading "LAB" is dropped from the target, so the suggested Goto names the
  // target without it.
  if (g_labelMode == 0 && StartsWith(target, u"LAB")) target = target.substr(3);
  // With either part empty, as in "On _*goto*_ 10", no If can be suggested.
  if (value.empty() || target.empty()) return syntax;
  const String word = token == u"_*goto*_" ? u"Goto" : u"Gosub";
  return syntax + u": there is no On ... " + word + u": write one If for each value, as in If " + value +
         u" = 1 Then " + word + u" " + target;
}

String Dispatch(const Statement& s, const String& line) {
  String token = s.token;
  // An entry without a compiler reports its keyword ("_*print*_" is shown as PRINT) and yields no
  // code.
  if (!s.compile) {
    ReportErrorText(u"Statement not supported yet: " + KeywordOfToken(token));
    return String();
  }
  // A statement word that does not start its line would compile to nothing
  // without a word; such a line is malformed.
  if (s.kind == Kind::Compiler && !StartsWith(line, token)) {
    ReportErrorText(MisplacedWordMessage(token, line));
    return String();
  }
  // The compiler gets the whole trimmed line, token included, and the text it returns is the
  // line's assembly.
  return s.compile(line);
}

// A line without a statement word but with "=".
String CompileAssignmentStatement(const String& line) {
  // Everything after the first "=" is the value: "A == 1" leaves "= 1" and "A =" leaves nothing,
  // and both are rejected.
  String value = Trim(line.substr(line.find(u'=') + 1));
  if (value.empty() || value[0] == u'=') {
    ReportErrorText(u"An assignment takes one value after one \"=\", as in I = 5");
    return String();
  }
  // Let A = 1 of other BASICs: a target LetA that names nothing.
  const String target = ReplaceAll(Trim(line.substr(0, line.find(u'='))), u" ", u"");
  // Example: "Let A = 1" gives the target "LetA". Unless such a variable or array access exists,
  // the message suggests "A = 1", which is the line past its first four characters.
  if (StartsWithWord(line, u"LET") && !IsVariableDeclared(target) && !IsArrayAccess(target)) {
    ReportErrorText(ErrorMessageText(1) + u": an assignment is written without Let: " + Trim(line.substr(4)));
    return String();
  }
  // The full line, with its target and "=", goes to the expression compiler.
  return expr::CompileAssignment(line);
}
// Holding the function in a StatementCompiler makes any change to its signature fail to compile
// here.
constexpr StatementCompiler kAssignment = CompileAssignmentStatement;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// What a number in exponent notation may not touch: an operator ("*", "&")
// may stand right next to it, as next to any number.
bool IsNamePart(char16_t c) {
  // A number touching one of these is left alone as part of a name, as in "A1E5" or "1E5X".
  return IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'$' || c == u'.';
}

// The number "1.5E3" of the line at `at` (`length` characters) as decimal text
// with a point ("1500.0"): the point moves, no digit changes. Empty when the
// text is no such number or its exponent is out of a FLOAT's reach.
String DecimalOfExponent(const String& line, size_t at, size_t& length) {
  size_t i = at;
  String digits;
  int point = -1;
  // Mantissa digits are gathered without the point. point records how many digits stand before it,
  // and a second "." ends the mantissa.
  while (i < line.size() && (IsDigit(line[i]) || (line[i] == u'.' && point < 0))) {
    if (line[i] == u'.') point = static_cast<int>(digits.size());
    else digits.push_back(line[i]);
    ++i;
  }
  // At least one digit and then an E must come first, so "1.5" and ".E3" both yield empty.
  if (digits.empty() || i >= line.size() || (line[i] != u'E' && line[i] != u'e')) return String();
  ++i;
  int sign = 1;
  if (i < line.size() && (line[i] == u'+' || line[i] == u'-')) sign = line[i++] == u'-' ? -1 : 1;
  int exponent = 0;
  size_t expStart = i;
  while (i < line.size() && IsDigit(line[i])) {
    // Accumulation stops once the exponent reaches 1000. This keeps the int from overflowing on a
    // long run of digits while the value still exceeds 38.
    if (exponent < 1000) exponent = exponent * 10 + (line[i] - u'0');
    ++i;
  }
  // If there are no exponent digits ("1E+") or a name character follows them ("1E5A"), the text is
  // not a number.
  if (i == expStart || (i < line.size() && IsNamePart(line[i]))) return String();
  length = i - at;
  // length is already set, so the caller can quote the text. The limit ignores the sign, so 1E-39
  // is out of range just as 1E39 is.
  if (exponent > 38) return u"?";
  // shifted is where the point lands among the digits. Traces: "1.5E3" gives digits "15", point 1
  // and shifted 4, so whole "1500" and "1500.0". "2.5E-3" gives shifted -2, fraction "0025" and
  // "0.0025". "12.34E1" gives shifted 3 and "123.4".
  int shifted = (point < 0 ? static_cast<int>(digits.size()) : point) + sign * exponent;
  String whole, fraction;
  if (shifted <= 0) {
    fraction = String(static_cast<size_t>(-shifted), u'0') + digits;
  } else if (shifted >= static_cast<int>(digits.size())) {
    whole = digits + String(static_cast<size_t>(shifted) - digits.size(), u'0');
  } else {
    whole = digits.substr(0, static_cast<size_t>(shifted));
    fraction = digits.substr(static_cast<size_t>(shifted));
  }
  while (whole.size() > 1 && whole[0] == u'0') whole.erase(0, 1);
  while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
  // Leading zeros of the whole part and trailing zeros of the fraction are dropped, and each side
  // keeps at least "0". For example, "0.015E2" gives whole "001" and fraction "5", so the result
  // is "1.5".
  return (whole.empty() ? u"0" : whole) + u"." + (fraction.empty() ? u"0" : fraction);
}

// Numbers in exponent notation, as PRINT writes FLOATs, become plain decimal
// text; false (reported) when one is beyond a FLOAT.
bool WriteOutExponents(String& line) {
  // A line without any E or e is returned untouched, without a scan.
  if (line.find_first_of(u"Ee") == String::npos) return true;
  String out;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    // The quote character itself is copied, and text between quotes is never converted.
    if (c == u'"') quoted = !quoted;
    size_t length = 0;
    String number;
    // A number may start only at a digit or point that no name character precedes, so "X2E3" stays
    // a name.
    if (!quoted && (IsDigit(c) || c == u'.') && (i == 0 || !IsNamePart(line[i - 1])))
      number = DecimalOfExponent(line, i, length);
    if (number == u"?") {
      ReportErrorText(u"Number out of a FLOAT's range: " + line.substr(i, length));
      // On failure the line is left unchanged, and the caller returns no code.
      return false;
    }
    if (number.empty()) {
      out.push_back(c);
      continue;
    }
    out += number;
    // This skips the rest of the number; the loop's ++i then steps past its last character.
    i += length - 1;
  }
  line = out;
  return true;
}

// A line of one keyword that is no statement (a label "Out:" becomes one),
// or a line whose first word is no statement and no variable ("Pirnt").
String NotAStatementMessage(const String& line) {
  const String syntax = ErrorMessageText(1);
  // A line that is exactly one token, with the first "*_" at its end, is a lone keyword, such as a
  // label named after one.
  if (StartsWith(line, u"_*") && EndsWith(line, u"*_") && line.find(u"*_") == line.size() - 2) {
    String word = line.substr(2, line.size() - 4);
    // The keyword's spelling is taken from g_keywords when one matches regardless of case.
    for (const String& k : g_keywords)
      if (ToUpper(k) == ToUpper(word)) word = k;
    return syntax + u": " + word + u" is a keyword, not a statement: a label needs another name";
  }
  size_t end = 0;
  // The first word runs over letters, digits, "_" and kUserNameMark.
  while (end < line.size() && (IsDigit(line[end]) || IsLetter(line[end]) || line[end] == u'_' ||
                               line[end] == kUserNameMark))
    ++end;
  String word = line.substr(0, end);
  // A word that is empty, starts with something other than a letter, or names a declared variable
  // or array gets the plain text of error 1. "Pirnt 5" gives "Pirnt is not a statement".
  if (word.empty() || !IsLetter(word[0]) || IsVariableDeclared(word) || IsArrayVariable(word)) return syntax;
  return syntax + u": " + word + u" is not a statement";
}

}  // namespace

// The flags are only set here, never cleared, and a directive on any line counts.
void NoteMainPagePlayers(const std::vector<String>& lines) {
  for (const String& line : lines) {
    if (Contains(line, u"_*#importmusicplayer*_")) g_musicPlayerImported = true;
    if (Contains(line, u"_*#importeffectplayer*_")) g_effectPlayerImported = true;
  }
}

// The line is trimmed before the exponent rewrite and the token search.
String CompileStatement(const String& raw) {
  String line = Trim(raw);
  if (!WriteOutExponents(line)) return String();
  // When a line holds several tokens, the entry listed first in the table wins, not the token that
  // comes first in the line.
  for (const Statement& s : kStatements) {
    if (!Contains(line, s.token)) continue;
    if (s.kind == Kind::MusicFlag || s.kind == Kind::EffectFlag) {
      // The players are copied and hooked by the main page's start-up code,
      // which is filled once that page is compiled: in another page the
      // directive comes too late to change it.
      bool& imported = s.kind == Kind::MusicFlag ? g_musicPlayerImported : g_effectPlayerImported;
      // In a later page the warning is given only when the main page has not imported the player;
      // otherwise the directive is ignored without a message.
      if (g_currentPage > 0 && !imported)
        ReportWarning(String(s.kind == Kind::MusicFlag ? u"#ImportMusicPlayer" : u"#ImportEffectPlayer") +
                      u" does nothing outside the main page: put it in the main page");
      // Only the main page sets the flag, and the line compiles to no code either way.
      if (g_currentPage == 0) imported = true;
      return String();
    }
    return Dispatch(s, line);
  }
  // A line with no token but with an "=" is compiled as an assignment.
  if (Contains(line, u"=")) return kAssignment(line);
  // An empty line compiles to nothing and reports no error.
  if (!line.empty()) ReportErrorText(NotAStatementMessage(line));
  return String();
}

}  // namespace driver
