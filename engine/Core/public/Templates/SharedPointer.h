/*
 * Provides owning, never-null and non-owning pointers that share the standard library's control
 * blocks. Because each class derives from its standard counterpart, values pass between the
 * wrappers and plain std pointers without losing the reference count. Null is tested on conversion
 * into TSharedRef, and a TWeakPtr must be pinned before its object can be used.
 */
#pragma once

#include "CoreTypes.h"
#include <memory>
#include <utility>

// The engine's shared pointers as thin layers over the standard ones, with the
// engine's member names. Reference counting is always thread-safe here.
template <typename T> class TSharedRef;
template <typename T> class TWeakPtr;

template <typename T>
class TSharedPtr : public std::shared_ptr<T>
{
public:
	using std::shared_ptr<T>::shared_ptr;
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	// Also accepts the other wrappers and pointers to derived types, since they convert to
	// std::shared_ptr<U>.
	template <typename U>
	TSharedPtr(const std::shared_ptr<U>& Other) : std::shared_ptr<T>(Other) {}
	template <typename U>
	TSharedPtr(std::shared_ptr<U>&& Other) : std::shared_ptr<T>(std::move(Other)) {}

	bool IsValid() const { return this->get() != nullptr; }
	T* Get() const { return this->get(); }
	void Reset() { this->reset(); }
	TSharedRef<T> ToSharedRef() const;
};

// Has no default constructor, so a member of this type must be initialised with an object.
template <typename T>
class TSharedRef : public std::shared_ptr<T>
{
public:
	template <typename U>
	TSharedRef(const std::shared_ptr<U>& Other) : std::shared_ptr<T>(Other) { check(this->get()); }
	template <typename U>
	TSharedRef(std::shared_ptr<U>&& Other) : std::shared_ptr<T>(std::move(Other)) { check(this->get()); }
	// Takes ownership of a new object.
	explicit TSharedRef(T* Object) : std::shared_ptr<T>(Object) { check(Object); }

	T& Get() const { return *this->get(); }
	bool IsValid() const { return true; }
	TSharedPtr<T> ToSharedPtr() const { return TSharedPtr<T>(*this); }
};

// Defined down here because it needs the complete TSharedRef. A null pointer fails the check in
// that constructor.
template <typename T>
TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
	return TSharedRef<T>(static_cast<const std::shared_ptr<T>&>(*this));
}

template <typename T>
class TWeakPtr : public std::weak_ptr<T>
{
public:
	using std::weak_ptr<T>::weak_ptr;
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	// Tests and takes ownership in one step, giving null once the object is gone. Calling IsValid
	// first is no substitute, as another thread may drop the last owner in between.
	TSharedPtr<T> Pin() const { return TSharedPtr<T>(this->lock()); }
	bool IsValid() const { return !this->expired(); }
	void Reset() { this->reset(); }
};

template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// Needs an existing shared owner: inside the object's constructor there is none yet, and
	// shared_from_this throws std::bad_weak_ptr.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
	TSharedRef<const T> AsShared() const { return TSharedRef<const T>(this->shared_from_this()); }
};

template <typename T, typename... ArgTypes>
TSharedRef<T> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

// No run-time type check: the caller must know the object really is a To. The result shares
// ownership with Pointer.
template <typename To, typename From>
TSharedPtr<To> StaticCastSharedPtr(const std::shared_ptr<From>& Pointer)
{
	return TSharedPtr<To>(std::static_pointer_cast<To>(Pointer));
}

template <typename To, typename From>
TSharedRef<To> StaticCastSharedRef(const TSharedRef<From>& Reference)
{
	return TSharedRef<To>(std::static_pointer_cast<To>(Reference));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return std::make_unique<T>(std::forward<ArgTypes>(Args)...);
}
