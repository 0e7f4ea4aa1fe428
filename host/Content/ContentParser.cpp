/*
 * Reads the text of a content file into a tree of structs, functions and main statements, with one
 * statement head per line. Every line is tokenized first; then one index moves down the lines
 * while recursive methods fill the tree, using a cursor over the tokens of a line. Block
 * statements pull in further lines themselves, so when a method returns, the index stands on the
 * last line it used. Faults are added to a list and reading goes on, so one run can report
 * several. Whether names exist and values fit their types is not checked here.
 */
#include "ContentParser.h"
#include "ContentLexer.h"
#include "ContentTypes.h"

#include <cmath>

namespace
{
	// The tokens of one line, read front to back.
	class FTokenCursor
	{
	public:
		// Keeps a reference, so the line must outlive the cursor.
		explicit FTokenCursor(const FContentLine& InLine) : Line(InLine) {}

		bool AtEnd() const { return Index >= Line.Tokens.Num(); }
		const FContentToken* Peek() const { return AtEnd() ? nullptr : &Line.Tokens[Index]; }
		// Does not check for the end: callers either peek first or stand at the start of a line
		// known to hold a token.
		const FContentToken& Next() { return Line.Tokens[Index++]; }
		bool TrySymbol(const TCHAR* Symbol) { return Try([Symbol](const FContentToken& T) { return T.IsSymbol(Symbol); }); }
		bool TryKeyword(const TCHAR* Keyword) { return Try([Keyword](const FContentToken& T) { return T.IsKeyword(Keyword); }); }
		// Keywords have no token kind of their own, so one is accepted here as a name. OutName is
		// left alone on failure.
		bool TryName(FString& OutName)
		{
			if (AtEnd() || Peek()->Kind != EContentToken::Name)
			{
				return false;
			}
			OutName = Next().Text;
			return true;
		}
		// The rest of the line as written, from the current token on.
		FString Rest() const { return AtEnd() ? FString() : Line.Code.Mid(Peek()->Column).TrimStartAndEnd(); }
		// What the next token is, for messages.
		FString Describe() const { return AtEnd() ? FString(TEXT("the end of the line")) : FString::Printf(TEXT("'%s'"), *Peek()->Text); }

	private:
		// Moves on only when the token matches, so a failed try can be followed by another or by a
		// message that describes the same token.
		template <typename Predicate>
		bool Try(Predicate Matches)
		{
			if (!AtEnd() && Matches(*Peek()))
			{
				++Index;
				return true;
			}
			return false;
		}

		const FContentLine& Line;
		int32 Index = 0;
	};

	// The lexer delivers these words as names, so ParseExpr needs this test to treat them as
	// literals. Case does not matter.
	bool IsLiteralWord(const FString& Word)
	{
		return Word == TEXT("true") || Word == TEXT("false") || Word == TEXT("None");
	}

	// Counts one level of nesting for as long as it lives.
	struct FDepthScope
	{
		explicit FDepthScope(int32& InDepth) : Depth(InDepth) { ++Depth; }
		~FDepthScope() { --Depth; }
		// A copy would lower the count a second time when destroyed.
		FDepthScope(const FDepthScope&) = delete;
		FDepthScope& operator=(const FDepthScope&) = delete;
		int32& Depth;
	};

	class FContentParser
	{
	public:
		FContentParser(const FString& InFile, TArray<FContentError>& InErrors) : File(InFile), Errors(InErrors) {}

		// Reads in two passes, tokens first and structure second, because blocks span lines. A
		// faulty statement does not end the loop; the next line with code is tried.
		bool Parse(const FString& Text, FContentScript& OutScript)
		{
			TArray<FString> RawLines;
			// Empty lines are kept (the false), so that an index plus one is the line's number in
			// the file. A carriage return left at the end is skipped by the lexer as a blank.
			Text.ParseIntoArray(RawLines, TEXT("\n"), false);
			for (int32 Number = 0; Number < RawLines.Num(); ++Number)
			{
				FContentLine Tokenized;
				FString Message;
				if (!TokenizeContentLine(RawLines[Number], Tokenized, Message))
				{
					// The line is left out; the ones after it are read on.
					FailAt(Number + 1, Message);
					Tokenized = FContentLine();
				}
				// A line that failed is added too, as an empty one. Leaving it out would shift the
				// numbers of the lines after it.
				Lines.Add(std::move(Tokenized));
			}
			OutScript.File = File;
			while (NextCodeLine())
			{
				// NextCodeLine stops only at lines with at least one token, so the first can be
				// read unchecked.
				const FContentToken& First = Lines[Current].Tokens[0];
				if (First.IsKeyword(TEXT("function")))
				{
					ParseFunction(OutScript.Functions.emplace_back());
				}
				else if (First.IsKeyword(TEXT("struct")))
				{
					ParseStruct(OutScript.Structs.emplace_back());
				}
				else if (First.IsKeyword(TEXT("end")) || First.IsKeyword(TEXT("else")))
				{
					Fail(FString::Printf(TEXT("'%s' without an open block"), *First.Text));
				}
				else
				{
					ParseStatementInto(OutScript.Main);
				}
			}
			return Errors.IsEmpty();
		}

	private:
		int32 LineNumber() const { return Current + 1; }

		// Returns false so that a caller can report and give up in one expression, as in "return
		// Fail(...)" or "Matched || Fail(...)".
		bool FailAt(int32 Line, const FString& Message)
		{
			Errors.Add(FContentError{File, Line, Message});
			return false;
		}
		bool Fail(const FString& Message) { return FailAt(LineNumber(), Message); }

		// Moves to the next line that holds code; false at the end of the file.
		bool NextCodeLine()
		{
			for (++Current; Current < Lines.Num(); ++Current)
			{
				if (Lines[Current].Tokens.Num())
				{
					return true;
				}
			}
			return false;
		}

		// Keeps leftovers from being ignored: "exit now" is reported at 'now'.
		bool ExpectEnd(FTokenCursor& Cursor, const TCHAR* Statement)
		{
			return Cursor.AtEnd() || Fail(FString::Printf(TEXT("unexpected %s after the %s statement"), *Cursor.Describe(), Statement));
		}

		bool ExpectSymbol(FTokenCursor& Cursor, const TCHAR* Symbol, const TCHAR* Where)
		{
			return Cursor.TrySymbol(Symbol) || Fail(FString::Printf(TEXT("expected '%s' %s, found %s"), Symbol, Where, *Cursor.Describe()));
		}

		bool ExpectName(FTokenCursor& Cursor, FString& OutName, const TCHAR* What)
		{
			return Cursor.TryName(OutName) || Fail(FString::Printf(TEXT("expected %s, found %s"), What, *Cursor.Describe()));
		}

		// Object.Member
		bool ExpectMemberPath(FTokenCursor& Cursor, FString& OutObject, FString& OutMember, const TCHAR* What)
		{
			return ExpectName(Cursor, OutObject, What) && ExpectSymbol(Cursor, TEXT("."), TEXT("between the object and the event"))
				&& ExpectName(Cursor, OutMember, TEXT("the name of an event"));
		}

		// A type as written: names and the symbols < > , * up to a token that
		// ends it (outside angle brackets).
		bool ParseTypeText(FTokenCursor& Cursor, FString& OutType)
		{
			// Depth tells a comma between type arguments from one between parameters. In "A:
			// TMap<FString,int32>, B: bool" the first comma is met at depth 1 and joins the type;
			// the second is met at depth 0 and ends it.
			int32 Depth = 0;
			OutType.Empty();
			while (const FContentToken* Token = Cursor.Peek())
			{
				const bool bPart = Token->Kind == EContentToken::Name || Token->IsSymbol(TEXT("<")) || Token->IsSymbol(TEXT(">"))
					|| Token->IsSymbol(TEXT("*")) || (Token->IsSymbol(TEXT(",")) && Depth > 0);
				if (!bPart)
				{
					break;
				}
				Depth += Token->IsSymbol(TEXT("<")) ? 1 : Token->IsSymbol(TEXT(">")) ? -1 : 0;
				if (Depth > MaxContentTypeDepth)
				{
					return Fail(FString::Printf(TEXT("the type nests type arguments deeper than %d levels"), MaxContentTypeDepth));
				}
				// The text is rebuilt from tokens, so spacing in the file does not matter: "TArray
				// < int32 >" becomes "TArray<int32>".
				OutType += Token->IsSymbol(TEXT(",")) ? FString(TEXT(", ")) : Token->Text;
				Cursor.Next();
			}
			return !OutType.IsEmpty() || Fail(FString::Printf(TEXT("expected a type, found %s"), *Cursor.Describe()));
		}

		// Takes one value: a literal kept as written, or a variable with its members. "Door.Pos.X"
		// gives Text Door and Members Pos and X. There are no operators, so anything further is
		// left for the caller to accept or refuse.
		bool ParseExpr(FTokenCursor& Cursor, FContentExpr& OutExpr)
		{
			const FContentToken* Token = Cursor.Peek();
			if (!Token || Token->Kind == EContentToken::Symbol)
			{
				return Fail(FString::Printf(TEXT("expected a variable or a literal value, found %s"), *Cursor.Describe()));
			}
			const bool bVariable = Token->Kind == EContentToken::Name && !IsLiteralWord(Token->Text);
			OutExpr.Kind = bVariable ? FContentExpr::EKind::Variable : FContentExpr::EKind::Literal;
			OutExpr.Text = Cursor.Next().Text;
			return !bVariable || ParseMembers(Cursor, OutExpr.Members);
		}

		// .Member.Member after a variable.
		bool ParseMembers(FTokenCursor& Cursor, std::vector<FString>& OutMembers)
		{
			// The limit is tested inside the loop, so an overlong chain is given up at the first
			// member beyond it.
			while (Cursor.TrySymbol(TEXT(".")))
			{
				if (!ExpectName(Cursor, OutMembers.emplace_back(), TEXT("a member name after '.'")))
				{
					return false;
				}
				if (OutMembers.size() > size_t(MaxContentTypeDepth))
				{
					return Fail(FString::Printf(TEXT("more than %d members in a row"), MaxContentTypeDepth));
				}
			}
			return true;
		}

		// Accepts a single variable with an optional "not" before it. "if not bReady" sets
		// bNegated and Variable bReady, while "if Door.bOpen" is refused at the dot by ExpectEnd.
		bool ParseCondition(FTokenCursor& Cursor, FContentCondition& OutCondition, const TCHAR* Statement)
		{
			OutCondition.bNegated = Cursor.TryKeyword(TEXT("not"));
			return ExpectName(Cursor, OutCondition.Variable, TEXT("a bool variable")) && ExpectEnd(Cursor, Statement);
		}

		// Statements up to the "end" (or "else", where allowed) that closes the
		// block opened on OpenLine.
		bool ParseBlock(FContentBlock& OutBlock, int32 OpenLine, const FString& What, bool bAllowElse, bool& bOutEndedWithElse)
		{
			// Reading recurses once per level. The lines of a block too deep are read
			// as those of the block around it.
			if (BlockDepth >= MaxContentBlockDepth)
			{
				return FailAt(OpenLine, FString::Printf(TEXT("blocks nest deeper than %d levels"), MaxContentBlockDepth));
			}
			// Made after the limit check, so just the blocks that are really read count, and each
			// way out of the method lowers the count again.
			const FDepthScope Nested(BlockDepth);
			bool bParsed = true;
			while (NextCodeLine())
			{
				const FContentToken& First = Lines[Current].Tokens[0];
				if (First.IsKeyword(TEXT("end")) || (bAllowElse && First.IsKeyword(TEXT("else"))))
				{
					// Tells the if statement whether a second block follows. The closing line
					// stays current, and the next NextCodeLine moves past it.
					bOutEndedWithElse = First.IsKeyword(TEXT("else"));
					FTokenCursor Cursor(Lines[Current]);
					Cursor.Next();
					// Extra words after "end" are a fault, but the block is closed all the same,
					// so the lines below are not drawn into it.
					return ExpectEnd(Cursor, *First.Text) && bParsed;
				}
				if (First.IsKeyword(TEXT("else")))
				{
					// Reached where bAllowElse is false: in functions, while blocks and the second
					// half of an if. The block stays open, so its own "end" still matches.
					bParsed = Fail(TEXT("'else' outside an if block"));
				}
				else if (First.IsKeyword(TEXT("function")) || First.IsKeyword(TEXT("struct")))
				{
					bParsed = Fail(FString::Printf(TEXT("a %s cannot stand inside %s (opened on line %d)"), *First.Text, *What, OpenLine));
					// Read over it, so that its 'end' does not close this block.
					FContentFunction Misplaced;
					FContentStruct MisplacedStruct;
					// The results go to throwaway objects, but faults inside the misplaced part
					// are still reported.
					First.IsKeyword(TEXT("function")) ? ParseFunction(Misplaced) : ParseStruct(MisplacedStruct);
				}
				else if (!ParseStatementInto(OutBlock))
				{
					bParsed = false;
				}
			}
			// The file ended first. The fault is placed on the opening line, as the last line
			// would not show which block is open.
			return FailAt(OpenLine, FString::Printf(TEXT("%s has no matching 'end'"), *What));
		}

		bool ParseFunction(FContentFunction& OutFunction)
		{
			OutFunction.Line = LineNumber();
			// The body is read even after a fault in the head, so that its 'end'
			// closes the function.
			const bool bHead = ParseFunctionHead(OutFunction);
			// Needed for the call only; it stays false because this block does not allow an else.
			bool bElse = false;
			const bool bBody = ParseBlock(OutFunction.Body, OutFunction.Line, FString::Printf(TEXT("function '%s'"), *OutFunction.Name), false, bElse);
			return bHead && bBody;
		}

		// "function Add(A: int32, out Sum: int32)" gives the parameters A and Sum, the second with
		// bOutput set. Each round takes tokens or returns, so a missing ")" ends in a fault and
		// not in an endless loop.
		bool ParseFunctionHead(FContentFunction& OutFunction)
		{
			FTokenCursor Cursor(Lines[Current]);
			Cursor.Next();
			if (!ExpectName(Cursor, OutFunction.Name, TEXT("the function's name")) || !ExpectSymbol(Cursor, TEXT("("), TEXT("after the function's name")))
			{
				return false;
			}
			while (!Cursor.TrySymbol(TEXT(")")))
			{
				if (OutFunction.Params.size() && !ExpectSymbol(Cursor, TEXT(","), TEXT("between parameters")))
				{
					return false;
				}
				FContentParam& Param = OutFunction.Params.emplace_back();
				// A leading "out" is taken as the marker, so "out: int32" fails for want of a
				// name, whereas "out out: int32" declares a parameter named out.
				Param.bOutput = Cursor.TryKeyword(TEXT("out"));
				if (!ExpectName(Cursor, Param.Name, TEXT("a parameter name")) || !ExpectSymbol(Cursor, TEXT(":"), TEXT("after the parameter's name"))
					|| !ParseTypeText(Cursor, Param.TypeText))
				{
					return false;
				}
			}
			return ExpectEnd(Cursor, TEXT("function"));
		}

		// Reads its members itself, without ParseBlock, because a struct holds no statements.
		// After a fault in the header or in a member it goes on to the "end", so that this word is
		// not left over as one without an open block.
		bool ParseStruct(FContentStruct& OutStruct)
		{
			FTokenCursor Header(Lines[Current]);
			Header.Next();
			OutStruct.Line = LineNumber();
			bool bParsed = ExpectName(Header, OutStruct.Name, TEXT("the struct's name")) && ExpectEnd(Header, TEXT("struct"));
			while (NextCodeLine())
			{
				FTokenCursor Cursor(Lines[Current]);
				// Tested before the member is read, so a line that starts with "end" closes the
				// struct and cannot declare a member of that name.
				if (Cursor.TryKeyword(TEXT("end")))
				{
					return ExpectEnd(Cursor, TEXT("end")) && bParsed;
				}
				FContentStructMember Member;
				Member.Line = LineNumber();
				if (ExpectName(Cursor, Member.Name, TEXT("a member name")) && ExpectSymbol(Cursor, TEXT(":"), TEXT("after the member's name"))
					&& ParseTypeText(Cursor, Member.TypeText) && ExpectEnd(Cursor, TEXT("member")))
				{
					OutStruct.Members.push_back(std::move(Member));
				}
				else
				{
					bParsed = false;
				}
			}
			return FailAt(OutStruct.Line, FString::Printf(TEXT("struct '%s' has no matching 'end'"), *OutStruct.Name));
		}

		// Builds the statement apart and adds it only on success, so a block does not receive
		// half-read statements.
		bool ParseStatementInto(FContentBlock& OutBlock)
		{
			FContentStatement Statement;
			// Taken before parsing, because a statement with a block moves Current down to the
			// line that closes it.
			Statement.Line = LineNumber();
			if (!ParseStatement(Statement))
			{
				return false;
			}
			OutBlock.push_back(std::move(Statement));
			return true;
		}

		// The first word picks the statement type, which is created inside Node and filled in
		// place. A line that starts with a number or symbol matches no keyword and ends at the
		// last fault.
		bool ParseStatement(FContentStatement& OutStatement)
		{
			FTokenCursor Cursor(Lines[Current]);
			// The reference stays valid while nested blocks move Current, as Lines no longer
			// changes once tokenizing is done.
			const FContentToken& Keyword = Cursor.Next();
			if (Keyword.IsKeyword(TEXT("var")))
			{
				return ParseVar(Cursor, OutStatement.Node.emplace<FVarStatement>());
			}
			if (Keyword.IsKeyword(TEXT("set")))
			{
				// "set Pos.X = 3" gives Variable Pos, Members X and the literal 3.
				FSetStatement& Set = OutStatement.Node.emplace<FSetStatement>();
				return ExpectName(Cursor, Set.Variable, TEXT("the variable to set")) && ParseMembers(Cursor, Set.Members) && ExpectSymbol(Cursor, TEXT("="), TEXT("after the variable"))
					&& ParseExpr(Cursor, Set.Value) && ExpectEnd(Cursor, TEXT("set"));
			}
			if (Keyword.IsKeyword(TEXT("call")))
			{
				return ParseCall(Cursor, OutStatement.Node.emplace<FCallStatement>());
			}
			if (Keyword.IsKeyword(TEXT("print")))
			{
				FPrintStatement& Print = OutStatement.Node.emplace<FPrintStatement>();
				// At least one value is required, and each comma demands another, so both "print"
				// alone and "print A," are faults.
				do
				{
					if (!ParseExpr(Cursor, Print.Values.emplace_back()))
					{
						return false;
					}
				} while (Cursor.TrySymbol(TEXT(",")));
				return ExpectEnd(Cursor, TEXT("print"));
			}
			if (Keyword.IsKeyword(TEXT("if")))
			{
				FIfStatement& If = OutStatement.Node.emplace<FIfStatement>();
				// The blocks are read even after a fault in the condition, so that
				// their 'end' closes them.
				const bool bCondition = ParseCondition(Cursor, If.Condition, TEXT("if"));
				bool bElse = false;
				const bool bThen = ParseBlock(If.Then, OutStatement.Line, TEXT("the if block"), true, bElse);
				bool bSecondElse = false;
				// The second block is read only if the first stopped at an else. It allows no else
				// itself, so a second one is reported.
				const bool bOtherwise = !bElse || ParseBlock(If.Else, OutStatement.Line, TEXT("the if block"), false, bSecondElse);
				return bCondition && bThen && bOtherwise;
			}
			if (Keyword.IsKeyword(TEXT("while")))
			{
				FWhileStatement& While = OutStatement.Node.emplace<FWhileStatement>();
				const bool bCondition = ParseCondition(Cursor, While.Condition, TEXT("while"));
				bool bElse = false;
				const bool bBody = ParseBlock(While.Body, OutStatement.Line, TEXT("the while block"), false, bElse);
				return bCondition && bBody;
			}
			if (Keyword.IsKeyword(TEXT("bind")))
			{
				FBindStatement& Bind = OutStatement.Node.emplace<FBindStatement>();
				// "bind Door.Opened -> OnOpened" gives Object Door, Event Opened and Function
				// OnOpened.
				return ExpectMemberPath(Cursor, Bind.Object, Bind.Event, TEXT("the object whose event to bind"))
					&& ExpectSymbol(Cursor, TEXT("->"), TEXT("after the event")) && ExpectName(Cursor, Bind.Function, TEXT("the function to bind"))
					&& ExpectEnd(Cursor, TEXT("bind"));
			}
			if (Keyword.IsKeyword(TEXT("wait")))
			{
				return ParseWait(Cursor, OutStatement.Node.emplace<FWaitStatement>());
			}
			if (Keyword.IsKeyword(TEXT("exit")))
			{
				OutStatement.Node.emplace<FExitStatement>();
				return ExpectEnd(Cursor, TEXT("exit"));
			}
			return Fail(FString::Printf(TEXT("unknown statement '%s' (expected var, set, call, print, if, while, bind, wait, exit, function or struct)"), *Keyword.Text));
		}

		bool ParseVar(FTokenCursor& Cursor, FVarStatement& OutVar)
		{
			if (!ExpectName(Cursor, OutVar.Name, TEXT("the variable's name")) || !ExpectSymbol(Cursor, TEXT(":"), TEXT("after the variable's name"))
				|| !ParseTypeText(Cursor, OutVar.TypeText))
			{
				return false;
			}
			// Without "=" the Initializer stays unset, which DeclareMembers reads as no starting
			// value.
			if (Cursor.AtEnd())
			{
				return true;
			}
			if (!ExpectSymbol(Cursor, TEXT("="), TEXT("after the type")))
			{
				return false;
			}
			// The initial value is engine text and may hold any characters.
			OutVar.Initializer = Cursor.Rest();
			// Rest is empty when nothing follows the "=", as in "var Count: int32 =".
			return !OutVar.Initializer->IsEmpty() || Fail(TEXT("expected a value after '='"));
		}

		// "call Door.Open(Speed=2, Done=>bDone)" gives Target Door, Function Open, an input Speed
		// and an output Done. Arguments are given by name, and without a dot Target is left unset.
		bool ParseCall(FTokenCursor& Cursor, FCallStatement& OutCall)
		{
			FString First;
			if (!ExpectName(Cursor, First, TEXT("the function to call")))
			{
				return false;
			}
			if (Cursor.TrySymbol(TEXT(".")))
			{
				OutCall.Target = First;
				if (!ExpectName(Cursor, OutCall.Function, TEXT("the function's name after '.'")))
				{
					return false;
				}
			}
			else
			{
				OutCall.Function = First;
			}
			if (!ExpectSymbol(Cursor, TEXT("("), TEXT("after the function's name")))
			{
				return false;
			}
			while (!Cursor.TrySymbol(TEXT(")")))
			{
				if (OutCall.Arguments.size() && !ExpectSymbol(Cursor, TEXT(","), TEXT("between arguments")))
				{
					return false;
				}
				FContentArgument& Argument = OutCall.Arguments.emplace_back();
				if (!ExpectName(Cursor, Argument.Name, TEXT("a parameter name")))
				{
					return false;
				}
				if (Cursor.TrySymbol(TEXT("=>")))
				{
					Argument.bOutput = true;
					Argument.Value.Kind = FContentExpr::EKind::Variable;
					// An output needs somewhere to be stored, so this reads a name with optional
					// members and not any expression: "Done=>5" is refused.
					if (!ExpectName(Cursor, Argument.Value.Text, TEXT("the variable that receives the output")) || !ParseMembers(Cursor, Argument.Value.Members))
					{
						return false;
					}
				}
				else if (!ExpectSymbol(Cursor, TEXT("="), TEXT("or '=>' after the parameter's name")) || !ParseExpr(Cursor, Argument.Value))
				{
					return false;
				}
			}
			return ExpectEnd(Cursor, TEXT("call"));
		}

		// Either a plain duration or an event with an optional timeout, as in "wait event
		// Door.Opened timeout 30s". Without a timeout Seconds keeps its default value.
		bool ParseWait(FTokenCursor& Cursor, FWaitStatement& OutWait)
		{
			if (Cursor.TryKeyword(TEXT("event")))
			{
				if (!ExpectMemberPath(Cursor, OutWait.Object, OutWait.Event, TEXT("the object whose event to wait for")))
				{
					return false;
				}
				if (Cursor.TryKeyword(TEXT("timeout")) && !ParseDuration(Cursor, OutWait.Seconds, TEXT("a duration such as 30s after 'timeout'")))
				{
					return false;
				}
				return ExpectEnd(Cursor, TEXT("wait"));
			}
			return ParseDuration(Cursor, OutWait.Seconds, TEXT("a duration such as 1.5s or 200ms, or 'event Object.Event'")) && ExpectEnd(Cursor, TEXT("wait"));
		}

		// 1.5s or 200ms.
		bool ParseDuration(FTokenCursor& Cursor, float& OutSeconds, const TCHAR* What)
		{
			const FContentToken* Token = Cursor.Peek();
			FString Number = Token && Token->Kind == EContentToken::Number ? Token->Text : FString();
			// "ms" must be tried before "s": 200ms would otherwise become "200m", which is not a
			// number. As it is, 200ms gives 200 * 0.001 = 0.2 seconds. A number without a unit
			// leaves Scale at 0 and is refused below.
			const double Scale = Number.RemoveFromEnd(TEXT("ms"), ESearchCase::CaseSensitive) ? 0.001 : Number.RemoveFromEnd(TEXT("s"), ESearchCase::CaseSensitive) ? 1.0 : 0.0;
			if (Scale == 0.0 || !Number.IsNumeric() || Number.StartsWith(TEXT("-")))
			{
				return Fail(FString::Printf(TEXT("expected %s, found %s"), What, *Cursor.Describe()));
			}
			const float Seconds = float(FCString::Atod(*Number) * Scale);
			// Tested after the cast, since a value that fits a double can still exceed the range
			// of a float.
			if (!std::isfinite(Seconds))
			{
				return Fail(FString::Printf(TEXT("the duration %s is too long"), *Cursor.Describe()));
			}
			// The token is taken only now, so that the messages above can still describe it.
			Cursor.Next();
			OutSeconds = Seconds;
			return true;
		}

		// File and Errors belong to the caller and must outlive the parser.
		const FString& File;
		TArray<FContentError>& Errors;
		// Holds one entry per line of the file. Cursors and token references point into it, so it
		// must not change after the first loop of Parse.
		TArray<FContentLine> Lines;
		int32 Current = -1;
		// Blocks (functions, if, while) open around the current line.
		int32 BlockDepth = 0;
	};
}

// The fresh list lets the result depend on this file's faults alone, whatever OutErrors held
// before. After a failure OutScript contains just the parts that could be read.
bool ParseContentScript(const FString& File, const FString& Text, FContentScript& OutScript, TArray<FContentError>& OutErrors)
{
	OutScript = FContentScript();
	TArray<FContentError> Errors;
	FContentParser(File, Errors).Parse(Text, OutScript);
	AppendInLineOrder(Errors, OutErrors);
	return Errors.IsEmpty();
}
