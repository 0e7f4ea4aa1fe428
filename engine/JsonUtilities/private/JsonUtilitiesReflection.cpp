// Reflection of the module: package "/Script/JsonUtilities".
#include "JsonObjectWrapper.h"

#include "UObject/Registration.h"

// Being static, this registers during static initialisation. Only JsonString is reflected, so
// property iteration does not reach JsonObject.
static FPackageRegistrant JsonUtilitiesRegistrant(TEXT("/Script/JsonUtilities"), [](FPackageBuilder& Package)
{
	Package.Struct<FJsonObjectWrapper>(TEXT("JsonObjectWrapper"))
		.Property(TEXT("JsonString"), &FJsonObjectWrapper::JsonString);
});
