#pragma once
// The VariableTable and the EquateTable of a build (columns in core/globals.h).
#include "platform/text.h"

namespace core {

// Built-in variables of the MSX system area.
constexpr int kTimeAddress = 0xFC9E;
constexpr int kBaseAddress = 0xF3B3;
constexpr int kBaseElementCount = 20;
// Declared variables live from here; their table addresses are offsets from it.
constexpr int kVariableAreaStart = 0x8000;
// Declared variables must end below the runtime's first fixed work area
// (the scratch strings at $C040).
constexpr int kVariableAreaEnd = 0xC040;
// On a cartridge the RAM from the stack's start (or the players' code, when
// the stack starts lower) up to the system area is free too; #SetVarAddress
// may place variables there. A disk system keeps its work area below $F380.
constexpr int kHighRamFloor = 0xD0C0;
constexpr int kSystemAreaStart = 0xF380;
// Entries registered by InitVariableTable.
constexpr int kFixedVariableCount = 60;

// Empties the variable table and registers TIME, BASE with its elements and the
// scratch variables. The equate count is the caller's to reset.
int InitVariableTable();

// Region of free RAM that holds the variable at offsets [start, end) from
// $8000: 0 the variable memory $8000-$C03F, 1 the cartridge's RAM above the
// stack; -1 when it does not lie inside one of them.
int VariableRegionOf(long long start, long long end);
// Records the memory of a declared variable for the build's report.
void NoteVariableMemory(int start, int end);
// Records the declaration of table entry `entry` on the line being compiled,
// at offsets [start, end): the first STRING, and a warning when it lies over
// an earlier declaration (#SetVarAddress moved it there; the fixed
// addresses of At are meant).
void NoteDeclaration(int entry, int type, int start, int end, bool fixedAddress = false);
void NoteSetVarAddress();
// A STRING still declared whose room is shorter than length ("S on line 3"),
// or the empty text.
String StringShorterThan(int length);
// The string length in force at the Dim of the STRING variable or array
// name; the current length for any other name.
int DeclaredStringLength(const String& name);
// Whether a STRING still declared has a longer room than the current length
// (a #LenStrings lowered it): a copy of the current length may then leave
// no end byte.
bool LongerStringDeclared();
// "VARIABLES: ..." line of the build's report: the variable memory used by
// every page so far and how much there is.
String VariableMemoryReport();

// Appends an equate; reports a compile error instead when the table is full.
void AddEquate(const String& name, int value);
// The label for a variable: `label` ("var_" and its name, and the element's
// numbers), or, when another variable has that label already (the element
// A(1) is var_A_1, and so is a variable A_1; the upper word of a FLOAT F is
// var_F_b), "var" and the first number from 2 on that makes it free
// (var2_A_1), which no name makes. With withHighWord, label + "_b" is free too.
String FreeVariableLabel(const String& label, bool withHighWord);

// Appends an entry with the given name, label, type and address; every other
// column of the slot is cleared. Returns its index, or -1 after reporting a
// compile error when the table is full.
int AppendVariable(const String& name, const String& asmName, int type, int address);
// Column setters for an entry AppendVariable returned; index -1 is ignored.
void SetVariableDims(int index, int dimCount, int firstDim, int secondDim);
void SetVariableHighLabel(int index, const String& highAsmName);

}  // namespace core
