#pragma once
// Encoding of one instruction statement through the opcode table, and the
// relative-jump rule of JR and DJNZ.
#include "platform/text.h"

namespace assembler {

// Builds the search index of the opcode table (again when the table changed).
void PrepareInstructionIndex();
// Mnemonic id for an upper-case name, 0 when there is none.
int FindMnemonicId(const String& upperName);
// Operand kind whose table name equals the upper-case text, 0 when none.
int FindOperandKindByName(const String& upperText);
// First table entry with these mnemonic and operand kinds, or -1.
int FindOpcodeEntry(int mnemonicId, int kind1, int kind2);

// Encodes the statement (mnemonic and operands as written) at g_asmPc and
// returns its length; pass 2 writes the bytes.
int EncodeInstruction(const String& mnemonic, const String& op1, const String& op2);

// Starts a pass: no byte has left the page's window yet; in pass 2 no byte
// has been written either.
void BeginEncoderPass(int pass);
// Starts a statement that writes into the image: the text names it in
// range and image errors.
void BeginImageStatement(const String& text);
// The statement that messages name, as BeginImageStatement set it.
const String& ImageStatementText();
// Pass 2: a value that does not fit its field is an error (unless a symbol
// of the statement was missing, which is reported already).
void CheckValueRange(int value, int low, int high);

int GetHighByte(int v);
int GetLowByte(int v);
// Writes one byte into the image at page offset + address; false (and an
// error) when that lies outside the image. In pass 2 a byte that an earlier
// statement of the same assembly wrote is an error (code written over
// code), reported once per pass.
bool PokeImageByte(int pageOffset, int address, int value);
// Word after an ED-prefixed opcode, at g_asmPc + 2 and + 3.
void WriteEdWordOperand(int kind1, int kind2, int value);
// Byte or word after an unprefixed opcode.
void WritePlainOperand(int kind1, int kind2, int value);

}  // namespace assembler
