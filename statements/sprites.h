#pragma once
// Sprite statements: PUTSPRITE plane,(x,y)[,colour[,pattern]] and the
// sprite-table statements SETSPRITEADDRESS, SETCOLORSPRITE, SETATTRSPRITES,
// DRAWPATTERNSPRITES, DRAWCOLORSPRITES and DRAWATTRSPRITES.
#include "platform/text.h"

namespace statements {

String CompilePutSpriteStatement(const String& line);
String CompileSetSpriteAddressStatement(const String& line);
String CompileSetColorSpriteStatement(const String& line);
String CompileSetAttrSpritesStatement(const String& line);
String CompileDrawPatternSpritesStatement(const String& line);
String CompileDrawColorSpritesStatement(const String& line);
String CompileDrawAttrSpritesStatement(const String& line);

}  // namespace statements
