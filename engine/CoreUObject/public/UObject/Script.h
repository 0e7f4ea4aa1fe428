#pragma once

#include "CoreTypes.h"

// Bytecode of Blueprint functions (the engine's token values). Operands follow
// their token: pointers as 8 bytes, CodeSkipSizeType offsets as 4 bytes.
enum EExprToken : uint8
{
	EX_LocalVariable = 0x00,          // FProperty*
	EX_InstanceVariable = 0x01,       // FProperty*
	EX_DefaultVariable = 0x02,        // FProperty*
	EX_Return = 0x04,                 // expression
	EX_Jump = 0x06,                   // CodeSkipSizeType
	EX_JumpIfNot = 0x07,              // CodeSkipSizeType, condition expression
	EX_Assert = 0x09,
	EX_Nothing = 0x0B,
	EX_Let = 0x0F,                    // FProperty*, variable expression, value expression
	EX_LetBool = 0x14,                // variable expression, value expression
	EX_EndParmValue = 0x15,
	EX_EndFunctionParms = 0x16,
	EX_Self = 0x17,
	EX_Skip = 0x18,
	EX_Context = 0x19,                // object expression, CodeSkipSizeType, FProperty*, context expression
	EX_Context_FailSilent = 0x1A,
	EX_VirtualFunction = 0x1B,        // FName, arguments, EX_EndFunctionParms
	EX_FinalFunction = 0x1C,          // UFunction*, arguments, EX_EndFunctionParms
	EX_IntConst = 0x1D,               // int32
	EX_FloatConst = 0x1E,             // float
	EX_StringConst = 0x1F,            // 8-bit text with terminating zero
	EX_ObjectConst = 0x20,            // UObject*
	EX_NameConst = 0x21,              // FName
	EX_ByteConst = 0x24,              // uint8
	EX_IntZero = 0x25,
	EX_IntOne = 0x26,
	EX_True = 0x27,
	EX_False = 0x28,
	EX_TextConst = 0x29,
	EX_NoObject = 0x2A,
	EX_IntConstByte = 0x2C,           // uint8
	EX_UnicodeStringConst = 0x34,     // UTF-16 text with terminating zero
	EX_Int64Const = 0x35,             // int64
	EX_UInt64Const = 0x36,            // uint64
	EX_StructMemberContext = 0x42,    // FProperty* (the member), struct expression
	EX_LocalVirtualFunction = 0x45,
	EX_LocalFinalFunction = 0x46,     // UFunction*, arguments, EX_EndFunctionParms
	EX_LocalOutVariable = 0x48,       // FProperty*
	EX_EndOfScript = 0x53,
	EX_CallMath = 0x68,               // UFunction* (static, no context), arguments, EX_EndFunctionParms
	EX_Max = 0xFF,
};

using CodeSkipSizeType = uint32;
using ScriptPointerType = uint64;
