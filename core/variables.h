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
// Entries registered by InitVariableTable.
constexpr int kFixedVariableCount = 60;

// Empties the variable table and registers TIME, BASE with its elements and the
// scratch variables. The equate count is the caller's to reset.
int InitVariableTable();

// Appends an equate; reports a compile error instead when the table is full.
void AddEquate(const String& name, int value);

// Appends an entry with the given name, label, type and address; every other
// column of the slot is cleared. Returns its index, or -1 after reporting a
// compile error when the table is full.
int AppendVariable(const String& name, const String& asmName, int type, int address);
// Column setters for an entry AppendVariable returned; index -1 is ignored.
void SetVariableDims(int index, int dimCount, int firstDim, int secondDim);
void SetVariableHighLabel(int index, const String& highAsmName);

}  // namespace core
