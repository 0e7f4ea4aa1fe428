/*
 * Gives array, set and map properties their behaviour over untyped storage: destroying, moving,
 * copying, comparing, hashing, text in and out, and reference collection. The raw containers do
 * not know their element types, so calls hand them sizes, layouts or callbacks taken from the
 * element properties. The property classes work on whole container values and mostly reach
 * elements through the array, set and map helpers. Set and map slots can have gaps, so loops run
 * to GetMaxIndex and test IsValidIndex, and a new slot cannot be found by lookup until it is
 * linked or the container is rehashed.
 */
#include "PropertyText.h"
#include "UObject/UnrealType.h"

#include <utility>

using namespace PropertyText;

namespace
{
	// Hash and equality of container elements, through their properties.
	uint32 HashElement(const void* Context, const void* Element)
	{
		return static_cast<const FProperty*>(Context)->GetValueTypeHash(Element);
	}
	// Serves maps as well: the stored element is then a pair, and the key to compare sits at its
	// start.
	bool ElementsEqual(const void* Context, const void* Key, const void* Element)
	{
		return static_cast<const FProperty*>(Context)->Identical(Key, Element);
	}
	void DestroyElement(const void* Context, void* Element)
	{
		static_cast<const FProperty*>(Context)->DestroyValue(Element);
	}
	// Dest is a raw slot, so it is initialised before the copy, which expects a live value to
	// replace.
	void CopyElement(const void* Context, void* Dest, const void* Source)
	{
		const FProperty* Property = static_cast<const FProperty*>(Context);
		Property->InitializeValue(Dest);
		Property->CopyCompleteValue(Dest, Source);
	}

	// Moves each of a fixed array of containers into its place, after EmptyContainer has
	// let go of what the destination held.
	template <typename ContainerType, typename EmptyFunctionType>
	void MoveContainers(void* Dest, void* Src, int32 ArrayDim, int32 ElementSize, EmptyFunctionType&& EmptyContainer)
	{
		// Emptying the destination would destroy the source when both are the same.
		if (Dest == Src)
		{
			return;
		}
		for (int32 I = 0; I < ArrayDim; ++I)
		{
			ContainerType* DestContainer = reinterpret_cast<ContainerType*>(static_cast<uint8*>(Dest) + SIZE_T(I) * ElementSize);
			// The raw container cannot destroy typed elements itself, so they have to go before
			// the move assignment overwrites it.
			EmptyContainer(DestContainer);
			*DestContainer = std::move(*reinterpret_cast<ContainerType*>(static_cast<uint8*>(Src) + SIZE_T(I) * ElementSize));
		}
	}

	// Element operations chosen once per container operation: plain-old-data elements
	// are copied as bytes, and elements without a destructor are not visited to drop them.
	FScriptSet::FDestructFn DestroyFnFor(const FProperty* Element)
	{
		return Element->HasAnyPropertyFlags(CPF_NoDestructor) ? nullptr : &DestroyElement;
	}
	void CopyBytes(const void* Context, void* Dest, const void* Source)
	{
		FMemory::Memcpy(Dest, Source, SIZE_T(static_cast<const FProperty*>(Context)->GetSize()));
	}
	FScriptSet::FCopyFn CopyFnFor(const FProperty* Element)
	{
		return Element->HasAnyPropertyFlags(CPF_IsPlainOldData) ? &CopyBytes : &CopyElement;
	}

	// A map's pair: the key property's operations at the pair's start, the value's after it.
	struct FPairOps
	{
		const FProperty* Key;
		const FProperty* Value;
		int32 ValueOffset;
	};
	// The hash covers the key alone, so a value can change in place without a rehash.
	uint32 HashPair(const void* Context, const void* Pair)
	{
		return static_cast<const FPairOps*>(Context)->Key->GetValueTypeHash(Pair);
	}
	void DestroyPair(const void* Context, void* Pair)
	{
		const FPairOps* Ops = static_cast<const FPairOps*>(Context);
		Ops->Key->DestroyValue(Pair);
		Ops->Value->DestroyValue(static_cast<uint8*>(Pair) + Ops->ValueOffset);
	}
	void CopyPair(const void* Context, void* Dest, const void* Source)
	{
		const FPairOps* Ops = static_cast<const FPairOps*>(Context);
		CopyElement(Ops->Key, Dest, Source);
		CopyElement(Ops->Value, static_cast<uint8*>(Dest) + Ops->ValueOffset, static_cast<const uint8*>(Source) + Ops->ValueOffset);
	}
	void CopyPairBytes(const void* Context, void* Dest, const void* Source)
	{
		const FPairOps* Ops = static_cast<const FPairOps*>(Context);
		// Takes in the padding between key and value but not the padding after the value: a 1-byte
		// value at offset 8 makes it 9 bytes.
		FMemory::Memcpy(Dest, Source, SIZE_T(Ops->ValueOffset) + SIZE_T(Ops->Value->GetSize()));
	}
	bool BothHave(const FPairOps& Ops, EPropertyFlags Flag)
	{
		return Ops.Key->HasAnyPropertyFlags(Flag) && Ops.Value->HasAnyPropertyFlags(Flag);
	}
	FScriptSet::FDestructFn DestroyPairFnFor(const FPairOps& Ops)
	{
		return BothHave(Ops, CPF_NoDestructor) ? nullptr : &DestroyPair;
	}
	FScriptSet::FCopyFn CopyPairFnFor(const FPairOps& Ops)
	{
		return BothHave(Ops, CPF_IsPlainOldData) ? &CopyPairBytes : &CopyPair;
	}

	// Writes "(a,b,c)": WriteOne for every element slot in use, in storage order.
	template <typename HelperType, typename FunctionType>
	void ExportList(FString& ValueStr, HelperType& Helper, int32 MaxIndex, FunctionType&& WriteOne)
	{
		ValueStr += TEXT("(");
		bool bFirst = true;
		for (int32 I = 0; I < MaxIndex; ++I)
		{
			// Unused slots are passed over. The comma depends on bFirst rather than on the index,
			// since slot 0 itself may be unused.
			if (!Helper.IsValidIndex(I))
			{
				continue;
			}
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			WriteOne(I);
		}
		ValueStr += TEXT(")");
	}

	// Reads "(a, b, c)", calling ReadOne for each element; null on malformed text.
	template <typename FunctionType>
	const TCHAR* ImportList(const TCHAR* Buffer, FunctionType&& ReadOne)
	{
		const TCHAR* Cursor = Expect(Buffer, u'(');
		if (!Cursor)
		{
			return nullptr;
		}
		Cursor = SkipWhitespace(Cursor);
		// An empty pair of brackets yields no elements, and a comma right before the closing
		// bracket is accepted, since the loop condition is tested again after it. Text that stops
		// after an element fails as neither comma nor bracket.
		while (*Cursor != u')')
		{
			Cursor = ReadOne(Cursor);
			if (!Cursor)
			{
				return nullptr;
			}
			Cursor = SkipWhitespace(Cursor);
			if (*Cursor == u',')
			{
				Cursor = SkipWhitespace(Cursor + 1);
			}
			else if (*Cursor != u')')
			{
				return nullptr;
			}
		}
		return Cursor + 1;
	}

	// Scratch memory for one value of a property, initialised and destroyed with it.
	class FScratchValue
	{
	public:
		explicit FScratchValue(const FProperty* InProperty) : Property(InProperty)
		{
			Storage.AddZeroed(Property->GetSize() + 16);
			// The 16 spare bytes leave room to move Data up to a multiple of 16: an address with
			// remainder 8 moves by (16 - 8) % 16 = 8, and one with remainder 0 stays put.
			Data = Storage.GetData() + (16 - reinterpret_cast<UPTRINT>(Storage.GetData()) % 16) % 16;
			Property->InitializeValue(Data);
		}
		~FScratchValue() { Property->DestroyValue(Data); }
		uint8* Get() const { return Data; }

	private:
		const FProperty* Property;
		TArray<uint8> Storage;
		uint8* Data;
	};
}

// Arrays ----------------------------------------------------------------------------------

FArrayProperty::~FArrayProperty()
{
	delete Inner;
}

// Handles each container of a fixed array. Elements go first, through the helper, because the raw
// array's destructor has no property to destroy them with; the memory that held the array itself
// stays with the caller.
void FArrayProperty::DestroyValue(void* Dest) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		void* Array = static_cast<uint8*>(Dest) + SIZE_T(I) * ElementSize;
		FScriptArrayHelper(this, Array).EmptyValues();
		static_cast<FScriptArray*>(Array)->~FScriptArray();
	}
}

void FArrayProperty::MoveCompleteValue(void* Dest, void* Src) const
{
	MoveContainers<FScriptArray>(Dest, Src, ArrayDim, ElementSize, [this](FScriptArray* DestArray) { FScriptArrayHelper(this, DestArray).EmptyValues(); });
}

void FArrayProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest == Src)
	{
		return;
	}
	FScriptArrayHelper DestHelper(this, Dest);
	FScriptArrayHelper SrcHelper(this, Src);
	DestHelper.EmptyValues(SrcHelper.Num());
	if (Inner->HasAnyPropertyFlags(CPF_IsPlainOldData))
	{
		if (SrcHelper.Num() > 0)
		{
			// The new slots are about to be overwritten with the source's bytes, so the raw Add is
			// enough and initialising them is skipped.
			static_cast<FScriptArray*>(Dest)->Add(SrcHelper.Num(), Inner->ElementSize, uint32(Inner->GetMinAlignment()));
			FMemory::Memcpy(DestHelper.GetRawPtr(), SrcHelper.GetRawPtr(), SIZE_T(SrcHelper.Num()) * SIZE_T(Inner->ElementSize));
		}
		return;
	}
	DestHelper.AddValues(SrcHelper.Num());
	for (int32 I = 0; I < SrcHelper.Num(); ++I)
	{
		Inner->CopyCompleteValue(DestHelper.GetRawPtr(I), SrcHelper.GetRawPtr(I));
	}
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	// A null B counts as an empty array. HelperB is then built on null, but the count of 0 keeps
	// the loop from asking it for elements.
	const int32 CountB = B ? FScriptArrayHelper(this, B).Num() : 0;
	if (HelperA.Num() != CountB)
	{
		return false;
	}
	FScriptArrayHelper HelperB(this, B);
	for (int32 I = 0; I < CountB; ++I)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(I), HelperB.GetRawPtr(I), PortFlags))
		{
			return false;
		}
	}
	return true;
}

uint32 FArrayProperty::GetValueTypeHash(const void* Src) const
{
	FScriptArrayHelper Helper(this, Src);
	uint32 Hash = 0;
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		Hash = HashCombine(Hash, Inner->GetValueTypeHash(Helper.GetRawPtr(I)));
	}
	return Hash;
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper, Helper.Num(), [&](int32 I)
	{
		Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	});
}

// Reads into a scratch array and copies it over only once the closing bracket is found, so
// malformed text returns null and leaves Data unchanged.
const TCHAR* FArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	FScratchValue Temp(this);
	FScriptArrayHelper Helper(this, Temp.Get());
	const TCHAR* End = ImportList(Buffer, [&](const TCHAR* Cursor)
	{
		const int32 Index = Helper.AddValue();
		return Inner->ImportText(Cursor, Helper.GetRawPtr(Index), PortFlags | PPF_Delimited, OwnerObject);
	});
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		Inner->CollectReferences(Helper.GetRawPtr(I), Collector);
	}
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	const int32 Index = Array->Add(Count, ElementSize, uint32(Inner->GetMinAlignment()));
	InitializeValues(Index, Count);
	return Index;
}

void FScriptArrayHelper::InsertValues(int32 Index, int32 Count)
{
	Array->Insert(Index, Count, ElementSize, uint32(Inner->GetMinAlignment()));
	InitializeValues(Index, Count);
}

void FScriptArrayHelper::InitializeValues(int32 Index, int32 Count)
{
	// Returning first avoids asking for an element pointer at Index when no element was added
	// there.
	if (Count <= 0)
	{
		return;
	}
	FMemory::Memzero(GetRawPtr(Index), SIZE_T(Count) * SIZE_T(ElementSize));
	// Zeroed bytes are already a valid value for these types, so the call per element is saved.
	if (Inner->HasAnyPropertyFlags(CPF_ZeroConstructor))
	{
		return;
	}
	for (int32 I = 0; I < Count; ++I)
	{
		Inner->InitializeValue(GetRawPtr(Index + I));
	}
}

// Elements are destroyed while still in place. Remove then only deals with raw bytes, as it is
// given a size but no property.
void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
	if (!Inner->HasAnyPropertyFlags(CPF_NoDestructor))
	{
		for (int32 I = 0; I < Count; ++I)
		{
			Inner->DestroyValue(GetRawPtr(Index + I));
		}
	}
	Array->Remove(Index, Count, ElementSize);
}

void FScriptArrayHelper::EmptyValues(int32 Slack)
{
	RemoveValues(0, Num());
	Array->Empty(Slack, ElementSize, uint32(Inner->GetMinAlignment()));
}

// Growing from 3 to 5 adds two initialised elements, shrinking from 5 to 3 destroys the two from
// index 3 on, and an equal count changes nothing.
void FScriptArrayHelper::Resize(int32 NewNum)
{
	if (NewNum > Num())
	{
		AddValues(NewNum - Num());
	}
	else if (NewNum < Num())
	{
		RemoveValues(NewNum, Num() - NewNum);
	}
}

// Sets ------------------------------------------------------------------------------------

FSetProperty::~FSetProperty()
{
	delete ElementProp;
}

// Takes ownership of Element. The layout is computed here once, so Element needs its final size
// and alignment before it is handed over.
void FSetProperty::SetElementProperty(FProperty* Element)
{
	ElementProp = Element;
	SetLayout = FScriptSetLayout::Make(Element->GetSize(), uint32(Element->GetMinAlignment()));
}

void FSetProperty::DestroyValue(void* Dest) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		FScriptSet* Set = reinterpret_cast<FScriptSet*>(static_cast<uint8*>(Dest) + SIZE_T(I) * ElementSize);
		Set->Empty(0, SetLayout, DestroyFnFor(ElementProp), ElementProp);
		Set->~FScriptSet();
	}
}

void FSetProperty::MoveCompleteValue(void* Dest, void* Src) const
{
	MoveContainers<FScriptSet>(Dest, Src, ArrayDim, ElementSize,
		[this](FScriptSet* DestSet) { DestSet->Empty(0, SetLayout, DestroyFnFor(ElementProp), ElementProp); });
}

void FSetProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest == Src)
	{
		return;
	}
	FScriptSet* DestSet = static_cast<FScriptSet*>(Dest);
	DestSet->Empty(0, SetLayout, DestroyFnFor(ElementProp), ElementProp);
	DestSet->CopyFrom(*static_cast<const FScriptSet*>(Src), SetLayout, CopyFnFor(ElementProp), ElementProp);
}

bool FSetProperty::Identical(const void* A, const void* B, uint32) const
{
	FScriptSetHelper HelperA(this, A);
	if (!B)
	{
		return HelperA.Num() == 0;
	}
	FScriptSetHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	// Slot order does not matter: with equal counts and no duplicates, finding each element of A
	// in B is enough, so (1,2) equals (2,1).
	for (int32 I = 0; I < HelperA.GetMaxIndex(); ++I)
	{
		if (HelperA.IsValidIndex(I) && HelperB.FindElementIndex(HelperA.GetElementPtr(I)) == INDEX_NONE)
		{
			return false;
		}
	}
	return true;
}

uint32 FSetProperty::GetValueTypeHash(const void* Src) const
{
	FScriptSetHelper Helper(this, Src);
	uint32 Hash = 0;
	for (int32 I = 0; I < Helper.GetMaxIndex(); ++I)
	{
		if (Helper.IsValidIndex(I))
		{
			// XOR makes the result independent of slot order, as Identical is, so equal sets
			// filled in different orders hash alike.
			Hash ^= ElementProp->GetValueTypeHash(Helper.GetElementPtr(I));
		}
	}
	return Hash;
}

void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper, Helper.GetMaxIndex(), [&](int32 I)
	{
		ElementProp->ExportTextItem(ValueStr, Helper.GetElementPtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	});
}

const TCHAR* FSetProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	FScratchValue Temp(this);
	FScriptSetHelper Helper(this, Temp.Get());
	const TCHAR* End = ImportList(Buffer, [&](const TCHAR* Cursor)
	{
		// The element is parsed outside the set because AddElement has to hash and look up the
		// finished value before it takes a slot; a repeated value takes none.
		FScratchValue Element(ElementProp);
		const TCHAR* After = ElementProp->ImportText(Cursor, Element.Get(), PortFlags | PPF_Delimited, OwnerObject);
		if (After)
		{
			Helper.AddElement(Element.Get());
		}
		return After;
	});
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FSetProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptSetHelper Helper(this, Value);
	for (int32 I = 0; I < Helper.GetMaxIndex(); ++I)
	{
		if (Helper.IsValidIndex(I))
		{
			ElementProp->CollectReferences(Helper.GetElementPtr(I), Collector);
		}
	}
	// The collector is given writable elements. If it changes one, its hash can change too, and a
	// lookup would miss it without this.
	Helper.Rehash();
}

// Leaves the new element out of the hash, so FindElementIndex cannot be relied on to see it. The
// caller fills in the real value and then calls Rehash, when the final hash can be computed.
int32 FScriptSetHelper::AddDefaultValue_Invalid_NeedsRehash()
{
	const int32 Index = Set->AddUninitialized(Layout);
	uint8* Element = GetElementPtr(Index);
	FMemory::Memzero(Element, SIZE_T(ElementProp->GetSize()));
	ElementProp->InitializeValue(Element);
	return Index;
}

int32 FScriptSetHelper::FindElementIndex(const void* Element) const
{
	return Set->FindIndex(Element, ElementProp->GetValueTypeHash(Element), Layout, &ElementsEqual, ElementProp);
}

// Returns the index of an equal element if there is one, leaving it as it is; otherwise takes a
// slot, copies the value in and links it. The copy comes before Link, which gets a callback that
// hashes elements from their slots.
int32 FScriptSetHelper::AddElement(const void* Element)
{
	const int32 Existing = FindElementIndex(Element);
	if (Existing != INDEX_NONE)
	{
		return Existing;
	}
	const int32 Index = Set->AddUninitialized(Layout);
	CopyFnFor(ElementProp)(ElementProp, GetElementPtr(Index), Element);
	Set->Link(Index, ElementProp->GetValueTypeHash(Element), Layout, &HashElement, ElementProp);
	return Index;
}

void FScriptSetHelper::RemoveAt(int32 Index)
{
	Set->RemoveAt(Index, Layout, DestroyFnFor(ElementProp), ElementProp);
}

void FScriptSetHelper::EmptyElements(int32 Slack)
{
	Set->Empty(Slack, Layout, DestroyFnFor(ElementProp), ElementProp);
}

void FScriptSetHelper::Rehash()
{
	Set->Rehash(Layout, &HashElement, ElementProp);
}

// Maps ------------------------------------------------------------------------------------

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

// Takes ownership of both properties and works out the pair layout. A 4-byte key aligned to 4 and
// an 8-byte value aligned to 8 put the value at (4 + 7) / 8 * 8 = 8 and make pairs of 16 bytes
// aligned to 8.
void FMapProperty::SetKeyValueProperties(FProperty* Key, FProperty* Value)
{
	KeyProp = Key;
	ValueProp = Value;
	const int32 ValueAlignment = Value->GetMinAlignment();
	MapLayout.ValueOffset = (Key->GetSize() + ValueAlignment - 1) / ValueAlignment * ValueAlignment;
	MapLayout.PairAlignment = uint32(Key->GetMinAlignment() > ValueAlignment ? Key->GetMinAlignment() : ValueAlignment);
	const int32 PairAlign = int32(MapLayout.PairAlignment);
	// Rounded up so that a pair placed right after another is aligned too: an 8-byte key aligned
	// to 8 with a 1-byte value needs 9 bytes and gets 16.
	MapLayout.PairSize = (MapLayout.ValueOffset + Value->GetSize() + PairAlign - 1) / PairAlign * PairAlign;
	MapLayout.SetLayout = FScriptSetLayout::Make(MapLayout.PairSize, MapLayout.PairAlignment);
}

namespace
{
	// Callers keep the result in a local and pass its address as the context, so it has to outlive
	// the container call that uses it.
	FPairOps PairOpsOf(const FMapProperty* Map)
	{
		return FPairOps{Map->KeyProp, Map->ValueProp, Map->MapLayout.ValueOffset};
	}
}

void FMapProperty::DestroyValue(void* Dest) const
{
	const FPairOps Ops = PairOpsOf(this);
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		FScriptSet* Map = reinterpret_cast<FScriptSet*>(static_cast<uint8*>(Dest) + SIZE_T(I) * ElementSize);
		Map->Empty(0, MapLayout.SetLayout, DestroyPairFnFor(Ops), &Ops);
		Map->~FScriptSet();
	}
}

void FMapProperty::MoveCompleteValue(void* Dest, void* Src) const
{
	const FPairOps Ops = PairOpsOf(this);
	MoveContainers<FScriptSet>(Dest, Src, ArrayDim, ElementSize,
		[this, &Ops](FScriptSet* DestMap) { DestMap->Empty(0, MapLayout.SetLayout, DestroyPairFnFor(Ops), &Ops); });
}

void FMapProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest == Src)
	{
		return;
	}
	const FPairOps Ops = PairOpsOf(this);
	FScriptSet* DestMap = static_cast<FScriptSet*>(Dest);
	DestMap->Empty(0, MapLayout.SetLayout, DestroyPairFnFor(Ops), &Ops);
	DestMap->CopyFrom(*static_cast<const FScriptSet*>(Src), MapLayout.SetLayout, CopyPairFnFor(Ops), &Ops);
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper HelperA(this, A);
	if (!B)
	{
		return HelperA.Num() == 0;
	}
	FScriptMapHelper HelperB(this, B);
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	// Keys are looked up in B by hash, so slot order does not matter; with equal counts and unique
	// keys, a match for each key of A accounts for the whole of B.
	for (int32 I = 0; I < HelperA.GetMaxIndex(); ++I)
	{
		if (!HelperA.IsValidIndex(I))
		{
			continue;
		}
		const uint8* OtherValue = HelperB.FindValueFromHash(HelperA.GetKeyPtr(I));
		if (!OtherValue || !ValueProp->Identical(HelperA.GetValuePtr(I), OtherValue, PortFlags))
		{
			return false;
		}
	}
	return true;
}

uint32 FMapProperty::GetValueTypeHash(const void* Src) const
{
	FScriptMapHelper Helper(this, Src);
	uint32 Hash = 0;
	for (int32 I = 0; I < Helper.GetMaxIndex(); ++I)
	{
		if (Helper.IsValidIndex(I))
		{
			// Key and value are combined before the XOR, which ties each value to its own key; the
			// XOR across pairs keeps slot order out of the result.
			Hash ^= HashCombine(KeyProp->GetValueTypeHash(Helper.GetKeyPtr(I)), ValueProp->GetValueTypeHash(Helper.GetValuePtr(I)));
		}
	}
	return Hash;
}

// "((Key,Value),(Key,Value))" in storage order.
void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Helper, Helper.GetMaxIndex(), [&](int32 I)
	{
		ValueStr += TEXT("(");
		KeyProp->ExportTextItem(ValueStr, Helper.GetKeyPtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(",");
		ValueProp->ExportTextItem(ValueStr, Helper.GetValuePtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	});
}

const TCHAR* FMapProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
	FScratchValue Temp(this);
	FScriptMapHelper Helper(this, Temp.Get());
	const int32 Flags = PortFlags | PPF_Delimited;
	const TCHAR* End = ImportList(Buffer, [&](const TCHAR* Cursor) -> const TCHAR*
	{
		FScratchValue Key(KeyProp);
		FScratchValue Value(ValueProp);
		Cursor = Expect(Cursor, u'(');
		// Once a step fails, the later ones just pass null on, so the pair is added only when its
		// closing bracket was found.
		Cursor = Cursor ? KeyProp->ImportText(SkipWhitespace(Cursor), Key.Get(), Flags, OwnerObject) : nullptr;
		Cursor = Cursor ? Expect(Cursor, u',') : nullptr;
		Cursor = Cursor ? ValueProp->ImportText(SkipWhitespace(Cursor), Value.Get(), Flags, OwnerObject) : nullptr;
		Cursor = Cursor ? Expect(Cursor, u')') : nullptr;
		if (Cursor)
		{
			// A repeated key replaces the earlier pair: ((1,5),(1,7)) leaves key 1 with value 7.
			Helper.AddPair(Key.Get(), Value.Get());
		}
		return Cursor;
	});
	if (End)
	{
		CopySingleValue(Data, Temp.Get());
	}
	return End;
}

void FMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptMapHelper Helper(this, Value);
	for (int32 I = 0; I < Helper.GetMaxIndex(); ++I)
	{
		if (Helper.IsValidIndex(I))
		{
			KeyProp->CollectReferences(Helper.GetKeyPtr(I), Collector);
			ValueProp->CollectReferences(Helper.GetValuePtr(I), Collector);
		}
	}
	Helper.Rehash();
}

// The pair stays unlinked until Rehash, so the caller can write the real key first. Zeroing the
// whole PairSize gives the padding around key and value a defined content as well.
int32 FScriptMapHelper::AddDefaultValue_Invalid_NeedsRehash()
{
	const int32 Index = Map->AddUninitialized(Layout.SetLayout);
	FMemory::Memzero(GetPairPtr(Index), SIZE_T(Layout.PairSize));
	KeyProp->InitializeValue(GetKeyPtr(Index));
	ValueProp->InitializeValue(GetValuePtr(Index));
	return Index;
}

int32 FScriptMapHelper::FindMapIndexWithKey(const void* Key) const
{
	// The plain key callback can compare stored pairs because the key is at offset 0 of the pair.
	return Map->FindIndex(Key, KeyProp->GetValueTypeHash(Key), Layout.SetLayout, &ElementsEqual, KeyProp);
}

uint8* FScriptMapHelper::FindValueFromHash(const void* Key)
{
	const int32 Index = FindMapIndexWithKey(Key);
	return Index == INDEX_NONE ? nullptr : GetValuePtr(Index);
}

int32 FScriptMapHelper::AddPair(const void* Key, const void* Value)
{
	const int32 Existing = FindMapIndexWithKey(Key);
	if (Existing != INDEX_NONE)
	{
		// Replaced in place, key spelling included.
		KeyProp->CopyCompleteValue(GetKeyPtr(Existing), Key);
		ValueProp->CopyCompleteValue(GetValuePtr(Existing), Value);
		return Existing;
	}
	const int32 Index = Map->AddUninitialized(Layout.SetLayout);
	// A new slot is raw memory, so these functions either initialise it before copying or copy
	// plain bytes; the replacement above can copy straight onto live values.
	CopyFnFor(KeyProp)(KeyProp, GetKeyPtr(Index), Key);
	CopyFnFor(ValueProp)(ValueProp, GetValuePtr(Index), Value);
	const FPairOps Ops{KeyProp, ValueProp, Layout.ValueOffset};
	Map->Link(Index, KeyProp->GetValueTypeHash(Key), Layout.SetLayout, &HashPair, &Ops);
	return Index;
}

void FScriptMapHelper::RemoveAt(int32 Index)
{
	const FPairOps Ops{KeyProp, ValueProp, Layout.ValueOffset};
	Map->RemoveAt(Index, Layout.SetLayout, DestroyPairFnFor(Ops), &Ops);
}

void FScriptMapHelper::EmptyValues(int32 Slack)
{
	const FPairOps Ops{KeyProp, ValueProp, Layout.ValueOffset};
	Map->Empty(Slack, Layout.SetLayout, DestroyPairFnFor(Ops), &Ops);
}

void FScriptMapHelper::Rehash()
{
	const FPairOps Ops{KeyProp, ValueProp, Layout.ValueOffset};
	Map->Rehash(Layout.SetLayout, &HashPair, &Ops);
}
