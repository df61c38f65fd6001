#include "driver/dispatcher.h"

#include "core/dim.h"
#include "core/directives.h"
#include "core/errors.h"
#include "core/globals.h"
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
    // The players are copied and hooked by the main page's start-up code.
    bool& imported = s.kind == Kind::MusicFlag ? g_musicPlayerImported : g_effectPlayerImported;
    if ((s.kind == Kind::MusicFlag || s.kind == Kind::EffectFlag) && g_currentPage > 0 && !imported) {
      ReportErrorText(String(s.kind == Kind::MusicFlag ? u"#ImportMusicPlayer" : u"#ImportEffectPlayer") +
                      u" belongs at the top of the main page");
      return String();
    }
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
