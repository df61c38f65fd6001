#include "driver/dispatcher.h"

#include "core/dim.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/page_switch.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/for_next.h"
#include "statements/if_else.h"
#include "statements/jumps.h"
#include "statements/print.h"

namespace driver {

using namespace core;

namespace {

enum class Kind { Compiler, FixedCode, MusicFlag, EffectFlag };

struct Statement {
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
    {u"_*poke*_", nullptr},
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
    {u"_*cls*_", nullptr},
    {u"_*setvdp*_", nullptr},
    {u"_*vpoke*_", nullptr},
    {u"_*screen*_", nullptr},
    {u"_*locate*_", nullptr},
    {u"_*setscroll*_", nullptr},
    {u"_*setpage*_", nullptr},
    {u"_*copy*_", nullptr},
    {u"_*color*_", nullptr},
    {u"_*circle*_", nullptr},
    {u"_*paint*_", nullptr},
    {u"_*pset*_", nullptr},
    {u"_*getpoint*_", nullptr},
    {u"_*putsprite*_", nullptr},
    {u"_*setpalettefromlabel*_", nullptr},
    {u"_*setpalette*_", nullptr},
    {u"_*line*_", nullptr},
    {u"_*drawtext*_", nullptr},
    {u"_*getfiles*_", nullptr},
    {u"_*getfilename*_", nullptr},
    {u"_*restore*_", nullptr},
    {u"_*datab*_", nullptr},
    {u"_*readb*_", nullptr},
    {u"_*dataf*_", nullptr},
    {u"_*readf*_", nullptr},
    {u"_*datai*_", nullptr},
    {u"_*readi*_", nullptr},
    {u"_*datas*_", nullptr},
    {u"_*reads*_", nullptr},
    {u"_*drawxblock*_", nullptr},
    {u"_*drawblock*_", nullptr},
    {u"_*getaddressline*_", nullptr},
    {u"_*getaddressvar*_", nullptr},
    {u"_*gettime*_", nullptr},
    {u"_*getdate*_", nullptr},
    {u"_*asmline*_", nullptr},
    {u"_*sound*_", nullptr},
    {u"_*savedata*_", nullptr},
    {u"_*loaddata*_", nullptr},
    {u"_*loaddatatovram*_", nullptr},
    {u"_*savedatafromvram*_", nullptr},
    {u"_*copyramtovram*_", nullptr},
    {u"_*copyvramtoram*_", nullptr},
    {u"_*readsector*_", nullptr},
    {u"_*writesector*_", nullptr},
    {u"_*getcollision*_", nullptr},
    {u"_*setattrsprites*_", nullptr},
    {u"_*setcolorsprite*_", nullptr},
    {u"_*setspriteaddress*_", nullptr},
    {u"_*drawattrsprites*_", nullptr},
    {u"_*drawcolorsprites*_", nullptr},
    {u"_*drawpatternsprites*_", nullptr},
    {u"_*setvarspage*_", nullptr},
    {u"_*loadmusic*_", nullptr},
    {u"_*playmusic*_", nullptr},
    {u"_*pausemusic*_", nullptr, Kind::FixedCode},
    {u"_*resumemusic*_", nullptr, Kind::FixedCode},
    {u"_*startinterrupt*_", nullptr},
    {u"_*stopinterrupt*_", nullptr, Kind::FixedCode},
    {u"_*loadeffect*_", nullptr},
    {u"_*playeffect*_", nullptr},
};

// "_*print*_" -> "PRINT", for messages.
String KeywordOfToken(const String& token) { return ToUpper(token.substr(2, token.size() - 4)); }

String Dispatch(const Statement& s, const String& line) {
  String token = s.token;
  if (!s.compile) {
    ReportErrorText(u"Statement not supported yet: " + KeywordOfToken(token));
    return String();
  }
  // A statement word that does not start its line would compile to nothing
  // without a word; such a line is malformed.
  if (s.kind == Kind::Compiler && !StartsWith(line, token)) {
    ReportError(1);
    return String();
  }
  return s.compile(line);
}

// A line without a statement word but with "=".
constexpr StatementCompiler kAssignment = expr::CompileAssignment;

}  // namespace

String CompileStatement(const String& raw) {
  String line = Trim(raw);
  for (const Statement& s : kStatements) {
    if (!Contains(line, s.token)) continue;
    if (s.kind == Kind::MusicFlag) g_musicPlayerImported = true;
    if (s.kind == Kind::EffectFlag) g_effectPlayerImported = true;
    if (s.kind == Kind::MusicFlag || s.kind == Kind::EffectFlag) return String();
    return Dispatch(s, line);
  }
  if (Contains(line, u"=")) return kAssignment(line);
  if (!line.empty()) ReportError(1);
  return String();
}

}  // namespace driver
