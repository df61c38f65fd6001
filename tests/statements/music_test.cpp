/*
 * Tests loading, checking and playing music and sound effects. LoadMusicLines turns a song's bytes
 * and its table text into assembly: a jump over the data, the bytes as defb rows, the tables with
 * labels renamed per song, and then stores into the song's record. CompileLoadMusicStatement reads
 * the song file and its tables file and checks them with SongBytesFault and SongTablesFault. It
 * then appends to the global song list and song count. The play, pause and resume statements emit
 * code that works on those records and on player flags. Files are created through SoundFilesTest's
 * Write and named through PathOf.
 */
#include "statements/music.h"

#include <gtest/gtest.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/asm_lines.h"
#include "core/dim.h"
#include "statements/effects.h"
#include "statements/system_frame.h"
#include "tests/statements/sound_files.h"

using namespace statements;

namespace {

String Lines(std::initializer_list<String> lines) { return core::Lines(lines); }

class Music : public SoundFilesTest {};

// The worked example: song 2 as the page's first song, 3 bytes of song data
// and a table text of one label line.
TEST_F(Music, LoadMusicLinesOfTheWorkedExample) {
  // The song label is numbered by the song's place in the page, here SONG_0. The end label, the
  // jump and the table labels carry the song number 2. The three bytes become one defb row, and
  // each table address and value is stored at its own address.
  EXPECT_EQ(LoadMusicLines(2, 0, 0, std::string("\x00\x10\xFF", 3), u"TABLA_PAUTAS:"),
            Lines({u"JP SONG_2_END", u"SONG_0:", u"defb 0,16,255", u"TABLA_PAUTAS_2:", u"SONG_2_END:",
                   u"ld hl,TABLA_PAUTAS_2", u"ld (52520),hl", u"ld hl,TABLA_SONIDOS2", u"ld (52522),hl",
                   u"ld hl,DATOS_NOTAS2", u"ld (52524),hl", u"ld hl,*wyzplayerids*", u"ld (52526),hl",
                   u"ld hl,*wyzplayeridl*", u"ld (52528),hl", u"ld a,0", u"ld (52530),a", u"ld a,0",
                   u"ld (52531),a"}));
}

TEST_F(Music, SongBytesBecomeRowsOf32) {
  // rows cuts the text at the end label, so only the jump, the song label and the defb rows are
  // compared.
  auto rows = [](size_t n) {
    String text = LoadMusicLines(0, 0, 0, std::string(n, '\x07'), u"");
    return text.substr(0, text.find(u"SONG_0_END:"));
  };
  String values32;
  for (int i = 0; i < 32; ++i) values32 += (i ? u",7" : u"7");
  String values8 = u"7,7,7,7,7,7,7,7";
  // 40 bytes give one full row of 32 and a row of 8. 64 bytes give two full rows and then an empty
  // line. No bytes give no defb row at all.
  EXPECT_EQ(rows(40), Lines({u"JP SONG_0_END", u"SONG_0:", u"defb " + values32, u"defb " + values8}));
  EXPECT_EQ(rows(64), Lines({u"JP SONG_0_END", u"SONG_0:", u"defb " + values32, u"defb " + values32, u""}));
  EXPECT_EQ(rows(0), Lines({u"JP SONG_0_END", u"SONG_0:"}));
}

// Every label of the table file gets the song number as a whole word, so that
// the labels of two songs never meet (song 1's PAUTA_12 and song 12's PAUTA_1).
TEST_F(Music, TableLabelsAreRewrittenAsWholeLabels) {
  struct Case {
    int song;
    const char16_t* text;
    const char16_t* expected;
  };
  // Only whole words are renamed, never part of a longer name such as LOOPS, XLOOP or PAUTAS_1,
  // and never text after a semicolon or inside quotes. PAUTA_X and a bare SONIDO stay too. The
  // suffix is an underscore and the number, except for TABLA_SONIDOS and DATOS_NOTAS, which take
  // the number directly.
  const Case cases[] = {
      {3, u"PAUTA_12:\tDB\t1,-1,130", u"PAUTA_12_3:\tDB\t1,-1,130"},
      {3, u"SONIDO7: DB 0,255", u"SONIDO7_3: DB 0,255"},
      {1, u"DW 0,PAUTA_12", u"DW 0,PAUTA_12_1"},
      {12, u"DW 0,PAUTA_1", u"DW 0,PAUTA_1_12"},
      {3, u"TABLA_PAUTAS: DW PAUTA_0\r\nTABLA_SONIDOS: DW SONIDO0\r\nDATOS_NOTAS: DW 0,0",
       u"TABLA_PAUTAS_3: DW PAUTA_0_3\r\nTABLA_SONIDOS3: DW SONIDO0_3\r\nDATOS_NOTAS3: DW 0,0"},
      {3, u"DW TABLA_PAUTAS", u"DW TABLA_PAUTAS_3"},
      {3, u"LOOP: DB 1\r\n  DW LOOP,LOOPS,XLOOP", u"LOOP_3: DB 1\r\n  DW LOOP_3,LOOPS,XLOOP"},
      {3, u"TICK EQU 4\r\nDB TICK", u"TICK_3 EQU 4\r\nDB TICK_3"},
      {3, u";Instrumento 'PAUTA_1' para SONIDO2", u";Instrumento 'PAUTA_1' para SONIDO2"},
      {3, u"DB $0A,PAUTA_X,PAUTAS_1,SONIDO,\"PAUTA_1\"", u"DB $0A,PAUTA_X,PAUTAS_1,SONIDO,\"PAUTA_1\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewriteSongLabels(c.text, c.song), c.expected) << platform::NarrowToBytes(c.text);
}

TEST_F(Music, SongFilesAreChecked) {
  const std::string good = SmallSong();
  EXPECT_EQ(SongBytesFault(good), u"");
  // Each faulty variant changes one byte of SmallSong. By the faults reported, byte 1 holds the
  // channel check, and bytes 4 and 6 hold the loop offsets of channels 1 and 2.
  std::string loopToEnd = good;
  loopToEnd[4] = 4;  // channel A loops on its end byte: the player holds it
  EXPECT_EQ(SongBytesFault(loopToEnd), u"");
  std::string twoChannels = good;
  twoChannels[1] = 0x21;
  std::string loopInsideCommand = good;
  loopInsideCommand[4] = 1;
  std::string loopPastEnd = good;
  loopPastEnd[6] = 9;
  struct Case {
    std::string bytes;
    const char16_t* fault;
  };
  // Cuts of SmallSong show the checks in order: 11 bytes are too few for the header, and cuts at
  // 16 and 20 bytes leave channel 1 or channel 3 without an end byte.
  const Case cases[] = {
      {"", u"no song header"},
      {good.substr(0, 11), u"no song header"},
      {twoChannels, u"not a song of 3 channels"},
      {good.substr(0, 16), u"channel 1 has no end byte"},
      {good.substr(0, 20), u"channel 3 has no end byte"},
      // An end byte inside a command's parameters does not end the channel.
      {good.substr(0, 14), u"channel 1 has no end byte"},
      {loopInsideCommand, u"loop offset of channel 1 is not an event"},
      {loopPastEnd, u"loop offset of channel 2 is not an event"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongBytesFault(c.bytes), c.fault) << c.bytes.size();
  // The tables must define TABLA_SONIDOS and DATOS_NOTAS. A mere use, as in DW DATOS_NOTAS, does
  // not count.
  EXPECT_EQ(SongTablesFault(platform::WidenBytes(SmallTables())), u"");
  EXPECT_EQ(SongTablesFault(u"TABLA_PAUTAS: DW 0\r\nDATOS_NOTAS: DW 0"), u"TABLA_SONIDOS is not defined");
  EXPECT_EQ(SongTablesFault(u"TABLA_PAUTAS: DW 0\r\nTABLA_SONIDOS: DW 0\r\nDW DATOS_NOTAS"),
            u"DATOS_NOTAS is not defined");
}

TEST_F(Music, LoadMusicReadsBothFilesAndCountsTheSongsOfThePage) {
  Write("tune.mus", SmallSong());
  Write("tune.mus.asm", SmallTables());
  // The first load equals LoadMusicLines on the same two files. The second load, of song 0, is the
  // page's second song, so it gets SONG_1 and its stores end with 1. Both loads are appended to
  // g_songList, and the player library is registered once.
  String first = CompileLoadMusicStatement(u"_*loadmusic*_ 2,\"tune\"");
  EXPECT_EQ(FirstError(), u"");
  EXPECT_EQ(first, LoadMusicLines(2, 0, 0, SmallSong(), platform::WidenBytes(SmallTables()), PathOf("tune.mus.asm")));
  String second = CompileLoadMusicStatement(u"_*loadmusic*_0,\"tune\"");
  EXPECT_TRUE(core::StartsWith(second, Lines({u"JP SONG_0_END", u"SONG_1:"})));
  EXPECT_TRUE(core::EndsWith(second, Lines({u"ld a,1", u"ld (52507),a"})));
  EXPECT_EQ(core::g_songList, u"SONG_0,SONG_1,");
  EXPECT_EQ(core::g_songCount, 2);
  EXPECT_EQ(core::g_libraryFiles[0], u"func/msx/wyzplayer.asm");
  EXPECT_EQ(core::g_libraryFileCount, 1);
  // Song 40, the highest number accepted, also loads on target 1 and page 3, with the record
  // stores shown.
  core::g_target = 1;
  core::g_currentPage = 3;
  EXPECT_TRUE(core::Contains(CompileLoadMusicStatement(u"_*loadmusic*_ 40,\"tune\""),
                             Lines({u"ld a,5", u"ld (52986),a", u"ld a,2", u"ld (52987),a"})));
}

TEST_F(Music, LoadMusicErrorsEmitNothingAndKeepTheSongList) {
  // Writes a good pair of files, a song cut short, tables lacking DATOS_NOTAS, and a song whose
  // tables file is absent.
  auto writeFiles = [this] {
    Write("tune.mus", SmallSong());
    Write("tune.mus.asm", SmallTables());
    Write("short.mus", SmallSong().substr(0, 20));
    Write("short.mus.asm", SmallTables());
    Write("bare.mus", SmallSong());
    Write("bare.mus.asm", "TABLA_PAUTAS: DW 0\r\nTABLA_SONIDOS: DW 0\r\n");
    Write("half.mus", SmallSong());
  };
  struct Case {
    const char16_t* line;
    String error;
  };
  // Song numbers outside 0 to 40 are refused, and so is a number not written as a literal. A
  // missing song file is reported before its tables file. Content faults name the file whose check
  // failed.
  const Case cases[] = {
      {u"a _*loadmusic*_ 1,\"tune\"", u""},
      {u"_*loadmusic*_", u"Syntax Error"},
      {u"_*loadmusic*_ 1", u"Syntax Error"},
      // A comma inside the quotes is part of the name.
      {u"_*loadmusic*_ 1,\"a,b\"", u"File not found (" + PathOf("a,b.mus") + u")"},
      {u"_*loadmusic*_ 1, \"gone\"", u"File not found (" + PathOf("gone.mus") + u")"},
      {u"_*loadmusic*_ 1,tune", u"Syntax Error"},
      {u"_*loadmusic*_ 41,\"tune\"", u"Song number out of range (0 to 40)"},
      {u"_*loadmusic*_ -1,\"tune\"", u"Song number out of range (0 to 40)"},
      // The song's record is chosen while compiling: a variable cannot name it.
      {u"_*loadmusic*_ N,\"tune\"", u"LoadMusic needs a written number: N"},
      {u"_*loadmusic*_ 1+1,\"tune\"", u"LoadMusic needs a written number: 1+1"},
      {u"_*loadmusic*_ 1,\"gone\"", u"File not found (" + PathOf("gone.mus") + u")"},
      {u"_*loadmusic*_ 1,\"half\"", u"File not found (" + PathOf("half.mus.asm") + u")"},
      {u"_*loadmusic*_ 1,\"short\"",
       u"Bad song file: channel 3 has no end byte (" + PathOf("short.mus") + u")"},
      {u"_*loadmusic*_ 1,\"bare\"",
       u"Bad song file: DATOS_NOTAS is not defined (" + PathOf("bare.mus.asm") + u")"},
  };
  for (const Case& c : cases) {
    SetUp();
    writeFiles();
    EXPECT_EQ(CompileLoadMusicStatement(c.line), u"") << platform::NarrowToBytes(c.line);
    EXPECT_EQ(FirstError(), c.error) << platform::NarrowToBytes(c.line);
    // A failure must not change the song count or the song list, and the library count stays at 1.
    EXPECT_EQ(core::g_songCount, 0);
    EXPECT_EQ(core::g_songList, u"");
    EXPECT_EQ(core::g_libraryFileCount, 1);
  }
}

TEST_F(Music, WithoutAProjectNothingIsLoadedOrReported) {
  // With batch mode off, LoadMusic gives no text and raises no error, even for a line that is
  // otherwise valid.
  core::g_batchMode = false;
  EXPECT_EQ(CompileLoadMusicStatement(u"_*loadmusic*_ 1,\"tune\""), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Any set of songs assembles in one page: their labels never meet.
TEST_F(Music, SongsWhoseLabelsWouldMeetAssembleTogether) {
  // The assembler's instruction tables are loaded so that the compiled page can be assembled for
  // real.
  assembler::LoadInstructionAndKeyTablesFrom(platform::DataFolder());
  // Songs 1, 11 and 12 load the same tables, whose labels PAUTA_1 and PAUTA_12 share a prefix. The
  // page holding all three must assemble without a clash of labels.
  const std::string tables = "TABLA_PAUTAS: DW 0,PAUTA_1,PAUTA_12\r\nTABLA_SONIDOS: DW SONIDO1\r\n"
                             "PAUTA_1: DB 8,0,129\r\nPAUTA_12: DB 9,0,129\r\nSONIDO1: DB 0,15,5,255\r\n"
                             "DATOS_NOTAS: DW 0,0,1711\r\n";
  Write("a.mus", SmallSong());
  Write("a.mus.asm", tables);
  String page = u"org $4000\r\n";
  for (const char16_t* line : {u"_*loadmusic*_ 1,\"a\"", u"_*loadmusic*_ 12,\"a\"", u"_*loadmusic*_ 11,\"a\""})
    page += CompileLoadMusicStatement(line);
  ASSERT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
  assembler::g_asmSourceText = page;
  // The start address matches the org line at the head of the page.
  assembler::g_codeStartAddress = 0x4000;
  assembler::g_asmMeasureOnly = false;
  assembler::AssembleProgram();
  EXPECT_TRUE(assembler::g_assemblySucceeded) << platform::NarrowToBytes(assembler::g_asmErrors)
                                              << platform::NarrowToBytes(page);
}

TEST_F(Music, PlayMusicCopiesALoadedRecordAndStartsThePlayer) {
  core::CompileDimStatement(u"_*dim*_ N _*as*_ BYTE");
  // The song number in a is multiplied by 12 (doubled twice, kept in bc, doubled again, then bc
  // added) to index the records from $cd10. A zero byte 7 in the record means no song is loaded,
  // and the code skips to label_0. Otherwise bit 1 of the flag byte is cleared, 12 bytes are
  // copied to $cd00, the routine at 53248 is called, and the bit is set again.
  const String tail = Lines({u"ld h,0", u"ld l,a", u"add hl,hl", u"add hl,hl", u"ld b,h", u"ld c,l", u"add hl,hl",
                             u"add hl,bc", u"ld de,$cd10", u"add hl,de", u"push hl", u"ld de,7", u"add hl,de",
                             u"ld a,(hl)", u"pop hl", u"or a", u"jr z,label_0", u"ex de,hl", u"ld hl,52095",
                             u"res 1,(hl)", u"ex de,hl", u"ld de,$cd00", u"ld bc,12", u"ldir", u"ld a,($cd0b)",
                             u"ld hl,($cd06)", u"call 53248", u"ld hl,52095", u"set 1,(hl)", u"label_0:"});
  EXPECT_EQ(CompilePlayMusicStatement(u"_*playmusic*_ 0"), Lines({u"ld a,0"}) + tail);
  // label_0 comes from g_labelCounter, which is reset so the second case's label matches the tail.
  core::g_labelCounter = 0;
  // A variable song number is checked at run time and skips everything when it is 41 or more. A
  // written number is checked while compiling instead, so 41 in decimal or hex is refused with no
  // code.
  EXPECT_EQ(CompilePlayMusicStatement(u"_*playmusic*_ N"),
            Lines({u"ld a,(var_N)", u"cp 41", u"jr nc,label_0"}) + tail);
  EXPECT_EQ(CompilePlayMusicStatement(u"x _*playmusic*_ 0"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
  for (const char16_t* line : {u"_*playmusic*_", u"_*playmusic*_ 41", u"_*playmusic*_ $29"}) {
    SetUp();
    EXPECT_EQ(CompilePlayMusicStatement(line), u"");
    EXPECT_NE(FirstError(), u"");
  }
}

TEST_F(Music, PauseAndResumeIgnoreTheLine) {
  // A song that plays stops, marked paused, and its channels get zero
  // volumes through the BIOS; only a paused song resumes.
  const String pause = Lines({u"ld hl,$cc01", u"bit 1,(hl)", u"jr z,label_0", u"res 1,(hl)", u"set 5,(hl)",
                              u"ld a,8", u"ld e,0", u"call $93", u"ld a,9", u"ld e,0", u"call $93", u"ld a,10",
                              u"ld e,0", u"call $93", u"label_0:"});
  EXPECT_EQ(CompilePauseMusicStatement(u"_*pausemusic*_"), pause);
  // RESUME, like PAUSE, ignores text around its token. Its label is label_1 because PAUSE took
  // label_0 from the same counter.
  EXPECT_EQ(CompileResumeMusicStatement(u"a _*resumemusic*_ b"),
            Lines({u"ld hl,$cc01", u"bit 5,(hl)", u"jr z,label_1", u"ld a,($cc07)", u"ld ($cc67),a",
                   u"res 5,(hl)", u"set 1,(hl)", u"label_1:"}));
  EXPECT_FALSE(core::g_compileErrorFlag);
  // A value after either is ignored, with a warning.
  SetUp();
  EXPECT_EQ(CompilePauseMusicStatement(u"_*pausemusic*_ 5"), pause);
  EXPECT_EQ(FirstError(), u"Warning: PauseMusic takes no value: 5 is ignored");
  SetUp();
  // Only the first line is compared, which is enough to show the code is still emitted alongside
  // the warning.
  EXPECT_EQ(CompileResumeMusicStatement(u"_*resumemusic*_ 1").substr(0, 12), u"ld hl,$cc01\r");
  EXPECT_EQ(FirstError(), u"Warning: ResumeMusic takes no value: 1 is ignored");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Only PlayMusic calls the player's code: without #ImportMusicPlayer it is a
// compile error naming the directive. The other statements write records
// and flags that no player reads: they compile, with a warning that they
// will not sound.
TEST_F(Music, StatementsWithoutTheirPlayer) {
  const struct {
    bool music, effect;
    String (*compile)(const String&);
    const char16_t* line;
    const char16_t* message;
  } cases[] = {
      {false, true, CompilePlayMusicStatement, u"_*playmusic*_ 0",
       u"PlayMusic needs the music player: put #ImportMusicPlayer in the main page"},
      {false, true, CompileLoadMusicStatement, u"_*loadmusic*_ 0,\"one\"",
       u"Warning: LoadMusic without #ImportMusicPlayer in the main page: no song will sound"},
      {false, true, CompilePauseMusicStatement, u"_*pausemusic*_",
       u"Warning: PauseMusic without #ImportMusicPlayer in the main page: no song will sound"},
      {false, true, CompileResumeMusicStatement, u"_*resumemusic*_",
       u"Warning: ResumeMusic without #ImportMusicPlayer in the main page: no song will sound"},
      {true, false, CompileLoadEffectStatement, u"_*loadeffect*_ 0,\"boom\"",
       u"Warning: LoadEffect without #ImportEffectPlayer in the main page: no effect will sound"},
      {true, false, CompilePlayEffectStatement, u"_*playeffect*_ 0",
       u"Warning: PlayEffect without #ImportEffectPlayer in the main page: no effect will sound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.line));
    SetUp();
    core::g_musicPlayerImported = c.music;
    core::g_effectPlayerImported = c.effect;
    Write("one.mus", SmallSong());
    Write("one.mus.asm", SmallTables());
    Write("boom.eff.asm", "START_DATA_EFFECT:\r\n  DB 1,2,3\r\n");
    String code = c.compile(c.line);
    // The compile functions are compared by address to pick out the one case that must be refused.
    const bool refused = c.compile == CompilePlayMusicStatement;
    EXPECT_EQ(code.empty(), refused);
    EXPECT_EQ(core::g_compileErrorFlag, refused);
    EXPECT_NE(core::g_consoleText.text.find(c.message), String::npos) << platform::NarrowToBytes(core::g_consoleText.text);
  }
}

}  // namespace
