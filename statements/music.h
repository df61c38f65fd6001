#pragma once
// Songs of the tracker: LoadMusic embeds a song (".mus" bytes and ".mus.asm"
// tables) in the page and fills its record; PlayMusic, PauseMusic and
// ResumeMusic drive the music player of the generated program.
#include <string_view>

#include "platform/text.h"

namespace statements {

// LoadMusic n,"name"
String CompileLoadMusicStatement(const String& line);
// PlayMusic n (any expression)
String CompilePlayMusicStatement(const String& line);
// Fixed lines for any line.
String CompilePauseMusicStatement(const String& line);
String CompileResumeMusicStatement(const String& line);

// Reports that the statement, which calls the music player's code, needs
// #ImportMusicPlayer when the main page has no such directive.
bool ReportIfNoPlayer(const String& statement);
// A warning that the statement will not sound: its player is not imported
// (#ImportEffectPlayer for an effect statement, else #ImportMusicPlayer).
void WarnIfNoPlayer(const String& statement, bool effect);

// What is wrong with the bytes of a ".mus" file ("" when nothing): a header
// that is not a 3-channel song, a channel stream without its end byte, a
// loop offset that is not an event of its channel.
String SongBytesFault(std::string_view bytes);
// The first table label that the ".mus.asm" text does not define ("" when
// it defines all three).
String SongTablesFault(const String& text);
// The ".mus.asm" text with every label it defines given the song number:
// the tables become TABLA_PAUTAS_<n>, TABLA_SONIDOS<n> and DATOS_NOTAS<n>,
// PAUTA_<k> and SONIDO<k> and every other label L become L_<n>, so that the
// songs of one page never share a label. Comments stay as they are.
String RewriteSongLabels(const String& text, int song);
// The lines of LoadMusic song n as the page's song c; the tables marked as
// the file at tablesPath, when given, so that assembler errors name its lines.
String LoadMusicLines(int song, int index, int pageByte, std::string_view bytes, const String& tables,
                      const String& tablesPath = String());

}  // namespace statements
