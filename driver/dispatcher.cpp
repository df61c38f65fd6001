#include "driver/dispatcher.h"

#include "core/dim.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/page_switch.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"
#include "statements/data.h"
#include "statements/data_files.h"
#include "statements/date_time.h"
#include "statements/directory.h"
#include "statements/disk_sectors.h"
#include "statements/for_next.h"
#include "statements/if_else.h"
#include "statements/effects.h"
#include "statements/jumps.h"
#include "statements/machine.h"
#include "statements/music.h"
#include "statements/print.h"
#include "statements/read_restore.h"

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
    {u"_*drawxblock*_", nullptr},
    {u"_*drawblock*_", nullptr},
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
    {u"_*copyramtovram*_", nullptr},
    {u"_*copyvramtoram*_", nullptr},
    {u"_*readsector*_", statements::CompileReadSectorStatement},
    {u"_*writesector*_", statements::CompileWriteSectorStatement},
    {u"_*getcollision*_", nullptr},
    {u"_*setattrsprites*_", nullptr},
    {u"_*setcolorsprite*_", nullptr},
    {u"_*setspriteaddress*_", nullptr},
    {u"_*drawattrsprites*_", nullptr},
    {u"_*drawcolorsprites*_", nullptr},
    {u"_*drawpatternsprites*_", nullptr},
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
