/*
 * Writes a parsed script back as content text: structs first, then functions, then the main
 * statements. Statements picks the Write overload for each node, Write emits through Line, and
 * Block raises Depth around nested statements so that the indent follows the nesting. The output
 * gathers in Text, which is not cleared, so PrintContentScript uses a new printer for each script.
 */
#include "ContentPrinter.h"

#include <charconv>

namespace
{
	class FContentPrinter
	{
	public:
		FString Print(const FContentScript& Script)
		{
			for (const FContentStruct& Struct : Script.Structs)
			{
				Line(TEXT("struct ") + Struct.Name);
				for (const FContentStructMember& Member : Struct.Members)
				{
					// Struct members are not statements and do not pass through Block, so their
					// indent is written out here.
					Line(TEXT("  ") + Member.Name + TEXT(": ") + Member.TypeText);
				}
				Line(TEXT("end"));
			}
			for (const FContentFunction& Function : Script.Functions)
			{
				TArray<FString> Params;
				for (const FContentParam& Param : Function.Params)
				{
					Params.Add((Param.bOutput ? TEXT("out ") : TEXT("")) + Param.Name + TEXT(": ") + Param.TypeText);
				}
				Line(TEXT("function ") + Function.Name + TEXT("(") + FString::Join(Params, TEXT(", ")) + TEXT(")"));
				Block(Function.Body);
				Line(TEXT("end"));
			}
			Statements(Script.Main);
			return Text;
		}

	private:
		// At Depth 2 the code exit becomes four spaces, exit and a line break.
		void Line(const FString& Code)
		{
			for (int32 Level = 0; Level < Depth; ++Level)
			{
				Text += TEXT("  ");
			}
			Text += Code + TEXT("\n");
		}

		void Statements(const FContentBlock& Block)
		{
			for (const FContentStatement& Statement : Block)
			{
				// The overload is chosen at compile time, so a new statement type without a
				// matching Write does not compile.
				std::visit([this](const auto& Node) { Write(Node); }, Statement.Node);
			}
		}

		void Block(const FContentBlock& Statements)
		{
			++Depth;
			// The parameter hides the method of the same name, hence the explicit this.
			this->Statements(Statements);
			--Depth;
		}

		static FString Expr(const FContentExpr& Value) { return Value.IsVariable() ? FormatValuePath(Value) : Value.Text; }

		static FString Condition(const FContentCondition& Condition) { return (Condition.bNegated ? TEXT("not ") : TEXT("")) + Condition.Variable; }

		// A decimal without an exponent that reads back as the same float: the
		// shortest for its exact double, so that no second rounding can differ.
		static FString Seconds(float Value)
		{
			// 0.5 prints as 0.5s, while 0.1f prints as 0.10000000149011612s, the shortest text for
			// its double. Fixed notation makes extreme values long, up to 39 digits before the
			// point and several dozen after it, which the buffer holds. to_chars adds no
			// terminator, so the length comes from Result.ptr.
			char Buffer[512];
			const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), double(Value), std::chars_format::fixed);
			return FString::FromUtf8(std::string_view(Buffer, size_t(Result.ptr - Buffer))) + TEXT("s");
		}

		void Write(const FVarStatement& Var)
		{
			Line(TEXT("var ") + Var.Name + TEXT(": ") + Var.TypeText + (Var.Initializer ? TEXT(" = ") + *Var.Initializer : FString()));
		}

		void Write(const FSetStatement& Set) { Line(TEXT("set ") + FormatValuePath(Set.Variable, Set.Members) + TEXT(" = ") + Expr(Set.Value)); }

		void Write(const FCallStatement& Call)
		{
			TArray<FString> Arguments;
			for (const FContentArgument& Argument : Call.Arguments)
			{
				// The sign carries the direction, which BindArguments checks against the
				// parameter.
				Arguments.Add(Argument.Name + (Argument.bOutput ? TEXT("=>") : TEXT("=")) + Expr(Argument.Value));
			}
			const FString Callee = Call.Target.IsEmpty() ? Call.Function : Call.Target + TEXT(".") + Call.Function;
			Line(TEXT("call ") + Callee + TEXT("(") + FString::Join(Arguments, TEXT(", ")) + TEXT(")"));
		}

		void Write(const FPrintStatement& Print)
		{
			TArray<FString> Values;
			for (const FContentExpr& Value : Print.Values)
			{
				Values.Add(Expr(Value));
			}
			Line(TEXT("print ") + FString::Join(Values, TEXT(", ")));
		}

		void Write(const FIfStatement& If)
		{
			Line(TEXT("if ") + Condition(If.Condition));
			Block(If.Then);
			// An empty else branch is left out, which does not change what the script does.
			if (!If.Else.empty())
			{
				Line(TEXT("else"));
				Block(If.Else);
			}
			Line(TEXT("end"));
		}

		void Write(const FWhileStatement& While)
		{
			Line(TEXT("while ") + Condition(While.Condition));
			Block(While.Body);
			Line(TEXT("end"));
		}

		void Write(const FBindStatement& Bind) { Line(TEXT("bind ") + Bind.Object + TEXT(".") + Bind.Event + TEXT(" -> ") + Bind.Function); }

		void Write(const FWaitStatement& Wait)
		{
			if (!Wait.IsEventWait())
			{
				Line(TEXT("wait ") + Seconds(Wait.Seconds));
				return;
			}
			// Zero or less means no timeout, so nothing is printed for it; 2.5 adds timeout 2.5s.
			const FString Timeout = Wait.Seconds > 0.0f ? TEXT(" timeout ") + Seconds(Wait.Seconds) : FString();
			Line(TEXT("wait event ") + Wait.Object + TEXT(".") + Wait.Event + Timeout);
		}

		void Write(const FExitStatement&) { Line(TEXT("exit")); }

		FString Text;
		int32 Depth = 0;
	};
}

FString PrintContentScript(const FContentScript& Script)
{
	return FContentPrinter().Print(Script);
}
